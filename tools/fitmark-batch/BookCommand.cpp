/*
 * Runs the "fitmark-batch book" commands on a class book. RunBookCommand reads the words after
 * "book" into BookArguments, refuses any option the named command does not take, and hands over to
 * one function per command. Each of those checks its operand count and options, parses its dates,
 * refuses outputs that would land on an input, and opens the book either to change (made when
 * missing) or only to read. It then calls one ClassBook operation and prints a one-line summary or
 * CSV. Failures go to err through Failure, with the exit codes of Batch.h.
 */
#include "tools/fitmark-batch/BookCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>

#include "charts/ChartFile.h"
#include "classbook/ClassBook.h"
#include "platform/DataFolders.h"
#include "platform/FileTime.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/WriteTarget.h"
#include "roster/Csv.h"
#include "roster/Roster.h"
#include "tools/fitmark-batch/Batch.h"

#ifdef FITMARK_BATCH_REPORT
#include <QGuiApplication>

#include "classbook/Progress.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "report/ProgressReport.h"
#include "tools/fitmark-batch/ReportCommand.h"
#endif

namespace batch {
namespace {

constexpr char kProgramName[] = "fitmark-batch";
// The columns Dates writes, in the order of its fields.
constexpr char kDatesHeader[] = "date,class_size,passed,mean_total";
// The columns HistoryRecord writes, in the order of its fields.
constexpr char kHistoryHeader[] = "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance";
// The report lines are joined in only when the report command is built, so only then does the help
// name it.
constexpr char kBookUsage[] =
    "usage: fitmark-batch book import BOOK ROSTER.csv --date YYYY-MM-DD [--replace] [--allow-future]\n"
    "                                 [--same \"NAME=BOOK NAME\"]... [--new NAME]... [CHARTS.sbx]\n"
    "                                   record a scored roster as a test date (the book is made when missing);\n"
    "                                   --same and --new say who a new name close to a cadet's of the book is\n"
    "       fitmark-batch book move-date BOOK --date YYYY-MM-DD --to YYYY-MM-DD [--allow-future]\n"
    "                                   move a test date, with its results, to another day\n"
    "       fitmark-batch book delete-date BOOK --date YYYY-MM-DD\n"
    "                                   delete a test date and its results\n"
    "       fitmark-batch book merge BOOK NAME INTO-NAME      make two entries of one cadet one\n"
    "       fitmark-batch book leave BOOK NAME --date YYYY-MM-DD\n"
    "                                   the cadet leaves the class on that day\n"
    "       fitmark-batch book due BOOK [--as-of YYYY-MM-DD] [--months N]\n"
    "                                   the cadets due for a test, CSV out\n"
    "       fitmark-batch book dates BOOK                     the test dates, CSV out\n"
    "       fitmark-batch book history BOOK [--cadet NAME]    each cadet's results over the dates, CSV out\n"
    "       fitmark-batch book export BOOK --date YYYY-MM-DD  a test date as a roster\n"
    "       fitmark-batch book check BOOK                     the whole book checked for damage\n"
#ifdef FITMARK_BATCH_REPORT
    "       fitmark-batch book report BOOK OUT.pdf [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "                                   the progress report, from the first date to the latest unless chosen\n"
#endif
    "Without CHARTS.sbx, the charts.sbx beside the program is used, else the one in the data folders.\n";

// The command line of a book command: its operands, and the options it may take.
struct BookArguments {
    // The arguments not starting with "--", in the order given, once the options and their values
    // are taken out.
    std::vector<std::string> Operands;
    // Each valued option keeps the last value given when the option is repeated.
    std::optional<std::string> Date;
    std::optional<std::string> Cadet;
    std::optional<std::string> From;
    std::optional<std::string> To;
    std::optional<std::string> AsOf;
    std::optional<std::string> Months;
    // Name keys mapped to the book name given by --same, or to nothing for --new.
    classbook::NameAnswers Answers;  // --same and --new
    bool Replace = false;
    bool AllowFuture = false;
};

// "--same NAME=BOOK NAME" or "--new NAME" taken into the answers; false when the text is not one.
bool ReadAnswer(const std::string& option, const std::string& text, classbook::NameAnswers& answers) {
    // A --new name is kept as its key with no book name; a name that gives no key, or one already
    // answered, is refused.
    if (option == "--new")
        return !roster::NameKey(text).empty() && answers.emplace(roster::NameKey(text), std::nullopt).second;
    // The text splits at its first '=', so "X=Y" answers the new name X with the book's cadet Y.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = roster::NameKey(text.substr(0, equals));
    const std::string bookName = text.substr(equals + 1);
    if (name.empty() || roster::NameKey(bookName).empty()) return false;
    // The name is stored as its key and the book name as typed; emplace refuses a name answered
    // twice, whether by --same or --new.
    return answers.emplace(name, bookName).second;
}

// Nothing when an option is unknown or lacks its value.
std::optional<BookArguments> ReadArguments(const std::vector<std::string>& arguments) {
    BookArguments read;
    // The loop starts at 1 because arguments[0] is the command name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The table of valued options and the fields they fill, rebuilt for each argument.
        const std::pair<const char*, std::optional<std::string>*> valued[] = {
            {"--date", &read.Date}, {"--cadet", &read.Cadet}, {"--from", &read.From},
            {"--to", &read.To},     {"--as-of", &read.AsOf},  {"--months", &read.Months}};
        const auto option = std::ranges::find(valued, argument, [](const auto& entry) { return entry.first; });
        if (option != std::end(valued)) {
            // A valued option in last place lacks its value.
            if (i + 1 >= arguments.size()) return std::nullopt;
            *option->second = arguments[++i];
        } else if (argument == "--same" || argument == "--new") {
            // The answer is consumed along with its option only when ReadAnswer takes it.
            if (i + 1 >= arguments.size() || !ReadAnswer(argument, arguments[i + 1], read.Answers)) return std::nullopt;
            ++i;
        } else if (argument == "--replace") {
            read.Replace = true;
        } else if (argument == "--allow-future") {
            read.AllowFuture = true;
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            read.Operands.push_back(argument);
        }
    }
    return read;
}

// Every usage error writes the whole book usage to err and exits with 2.
int Usage(std::ostream& err) {
    err << kBookUsage;
    return kExitUsage;
}

// The message printed with its control bytes escaped: it may quote the book's path, the command line's --cadet and
// --date, and names and texts read from the book.
int Failure(std::ostream& err, const std::string& message) {
    err << kProgramName << ": " << platform::PrintableText(message) << '\n';
    return kExitProblems;
}

// The date of --date, or nothing when it is not a calendar day (reported on err).
std::optional<classbook::Date> DateOption(const std::string& text, std::ostream& err) {
    // ParseDate decides whether the text is a calendar day; the message quotes the text in
    // printable form.
    std::optional<classbook::Date> day = classbook::ParseDate(text);
    if (!day)
        err << kProgramName << ": the test date \"" << platform::PrintableText(text)
            << "\" is not a calendar day as YYYY-MM-DD\n";
    return day;
}

// Whether a day after today is refused (reported on err): taken only with --allow-future, since a year typed wrong
// would otherwise make nobody due until then.
bool FutureRefused(classbook::Date day, const BookArguments& read, std::ostream& err) {
    // Today is the local calendar day.
    const classbook::Date today = platform::LocalToday();
    // A day on or before today always passes.
    if (day <= today || read.AllowFuture) return false;
    err << kProgramName << ": the test date " << classbook::DateText(day) << " is after today ("
        << classbook::DateText(today) << "); nothing was changed (--allow-future takes it all the same)\n";
    return true;
}

// The book to change (made when missing), or only to read: a reading command never changes the file, and reads a
// book the user may not write.
enum class BookUse { Change, Read };

std::optional<classbook::ClassBook> OpenBook(const std::string& path, BookUse use, std::ostream& err) {
    const bool change = use == BookUse::Change;
    // A change opens with Create and without ReadOnly; a read opens ReadOnly and never creates the
    // file.
    classbook::Result<classbook::ClassBook> book =
        classbook::ClassBook::Open(path, {.Create = change, .ReadOnly = !change});
    if (auto* error = std::get_if<classbook::BookError>(&book)) {
        Failure(err, error->Message);
        return std::nullopt;
    }
    // The book is moved out of the result.
    return std::move(std::get<classbook::ClassBook>(book));
}

int Import(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // The operands are BOOK and ROSTER.csv, optionally followed by CHARTS.sbx; --date is required
    // and --cadet is not taken.
    if (read.Operands.size() < 2 || read.Operands.size() > 3 || !read.Date || read.Cadet) return Usage(err);
    const std::optional<classbook::Date> day = DateOption(*read.Date, err);
    // A date that is not a calendar day is a usage error, with exit 2.
    if (!day) return kExitUsage;
    // Checked before any file is read or the book is opened.
    if (FutureRefused(*day, read, err)) return kExitProblems;
    const std::string& bookPath = read.Operands[0];
    const std::string archive =
        read.Operands.size() == 3 ? read.Operands[2] : platform::FindProgramData(charts::kChartArchiveName);
    // The book is the import's output: never the roster or the charts it is made from.
    if (const auto refusal = platform::RefusedOutputOverInput(bookPath, {read.Operands[1], archive}))
        return Failure(err, "nothing was recorded in " + bookPath + ": " + *refusal);
    // The book is among the files guarded against a redirect of standard output.
    if (!StandardOutputSpared({bookPath, read.Operands[1], archive}, err)) return kExitProblems;

    // The whole roster or nothing: a test date with cadets left out would read as their absence.
    const std::optional<ScoredRoster> scored = ScoreRosterFile(archive, read.Operands[1], false, err);
    if (!scored) return kExitProblems;
    if (!scored->AllScored)
        return Failure(err, "nothing was recorded in " + bookPath + ": the rows above could not be read");

    // The book is opened only after the roster has scored in full, so a failed roster never makes
    // a missing book.
    std::optional<classbook::ClassBook> book = OpenBook(bookPath, BookUse::Change, err);
    if (!book) return kExitProblems;
    // A gender other than the name's on the date before asks for a look, as the class sheet marks it; it is
    // recorded all the same.
    const classbook::Result<classbook::EarlierGenders> earlier = book->GendersBefore(*day);
    // When the earlier genders cannot be read, no look is asked for and the import goes on.
    if (const auto* genders = std::get_if<classbook::EarlierGenders>(&earlier))
        for (const roster::ScoredCadet& cadet : scored->Cadets)
            if (const auto look = classbook::GenderLook(*genders, cadet.Entry.Name, cadet.Entry.Results.CadetGender))
                err << platform::PrintableText(read.Operands[1]) << ": " << platform::PrintableText(*look) << '\n';
    const classbook::Result<classbook::ImportSummary> imported =
        book->ImportRoster(*day, scored->Charts.List(), scored->Cadets, read.Replace, read.Answers);
    if (const auto* error = std::get_if<classbook::BookError>(&imported)) {
        // The hint names the option that answers the error's kind, and is empty for other kinds.
        const auto hint = [&]() -> std::string {
            if (error->Kind == classbook::ErrorKind::DateExists) return " (--replace replaces it)";
            if (error->Kind == classbook::ErrorKind::CloseName)
                return " (--same \"NAME=BOOK NAME\" records a name as the book's cadet, --new NAME as a new cadet)";
            return {};
        };
        return Failure(err, error->Message + hint());
    }
    const classbook::ImportSummary& summary = std::get<classbook::ImportSummary>(imported);
    // For example, a replace of 12 cadets, 3 of them new, ends with "replaced, 12 cadets (3 new)".
    out << platform::PrintableText(bookPath) << ": " << classbook::DateText(*day)
        << (summary.Replaced ? " replaced, " : " recorded, ") << summary.Recorded << " cadets (" << summary.NewCadets
        << " new)\n";
    return kExitSuccess;
}

int Dates(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // Only the book operand is taken; --date, --cadet and --replace are usage errors.
    if (read.Operands.size() != 1 || read.Date || read.Cadet || read.Replace) return Usage(err);
    if (!StandardOutputSpared({read.Operands[0]}, err)) return kExitProblems;
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    const classbook::Result<std::vector<classbook::DateFigures>> dates = book->Dates();
    if (const auto* error = std::get_if<classbook::BookError>(&dates)) return Failure(err, error->Message);
    // The CSV is built whole and written once, after the dates have been read.
    std::string csv = std::string(kDatesHeader) + "\r\n";
    for (const classbook::DateFigures& date : std::get<std::vector<classbook::DateFigures>>(dates)) {
        char mean[32];
        // The mean total is written with two decimals, so 412.5 becomes "412.50".
        std::snprintf(mean, sizeof mean, "%.2f", date.MeanTotal);
        csv += roster::CsvLine(
            {classbook::DateText(date.Day), std::to_string(date.ClassSize), std::to_string(date.Passed), mean});
    }
    out << csv;
    return kExitSuccess;
}

// SQLite's full check of every page and index: the check that opening leaves out.
int Check(const BookArguments& read, std::ostream& out, std::ostream& err) {
    if (read.Operands.size() != 1 || read.Date || read.Cadet || read.Replace) return Usage(err);
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    if (const std::optional<classbook::BookError> damage = book->CheckWhole()) return Failure(err, damage->Message);
    out << platform::PrintableText(read.Operands[0]) << ": no damage found\n";
    return kExitSuccess;
}

std::string HistoryRecord(const classbook::DateResult& result) {
    // The fields follow kHistoryHeader: name, gender as M or F, date, each test's points in the
    // order Points holds them, total, passed, and the distance, which is left empty for a passed
    // result.
    std::vector<std::string> fields = {result.Cadet.Name, result.Cadet.CadetGender == charts::Gender::Male ? "M" : "F",
                                       classbook::DateText(result.Day)};
    for (const std::int32_t points : result.Points) fields.push_back(std::to_string(points));
    fields.push_back(std::to_string(result.Total));
    fields.push_back(result.Passed ? "Yes" : "No");
    fields.push_back(result.Passed ? "" : std::to_string(result.Distance));
    return roster::CsvLine(fields);
}

int History(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // Unlike the other reading commands, History takes --cadet to narrow the output to the cadets
    // it finds.
    if (read.Operands.size() != 1 || read.Date || read.Replace) return Usage(err);
    if (!StandardOutputSpared({read.Operands[0]}, err)) return kExitProblems;
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    // The cadets and each one's dates as one moment of the book, while another program may be recording a date.
    const classbook::ClassBook::Snapshot snapshot(*book);
    classbook::Result<std::vector<classbook::BookCadet>> cadets =
        read.Cadet ? book->FindCadets(*read.Cadet) : book->Cadets();
    if (const auto* error = std::get_if<classbook::BookError>(&cadets)) return Failure(err, error->Message);
    const auto& found = std::get<std::vector<classbook::BookCadet>>(cadets);
    if (read.Cadet && found.empty())
        return Failure(err, "the class book " + book->Path() + " has no cadet \"" + *read.Cadet + "\"");
    // The rows are gathered first, so a failure on any cadet's history writes no partial CSV.
    std::string csv = std::string(kHistoryHeader) + "\r\n";
    for (const classbook::BookCadet& cadet : found) {
        const classbook::Result<std::vector<classbook::HistoryEntry>> history = book->History(cadet.Id);
        if (const auto* error = std::get_if<classbook::BookError>(&history)) return Failure(err, error->Message);
        for (const classbook::HistoryEntry& entry : std::get<std::vector<classbook::HistoryEntry>>(history))
            csv += HistoryRecord(entry.Result);
    }
    out << csv;
    return kExitSuccess;
}

#ifdef FITMARK_BATCH_REPORT
// The date of --from or --to when given; false when one is not a calendar day (reported on err).
bool ReadDateOption(const std::optional<std::string>& text, std::optional<classbook::Date>& day, std::ostream& err) {
    // An option that was not given leaves day as it was and succeeds.
    if (!text) return true;
    day = DateOption(*text, err);
    return day.has_value();
}

int Report(const BookArguments& read, std::ostream& err) {
    if (read.Operands.size() != 2 || read.Date || read.Cadet || read.Replace) return Usage(err);
    std::optional<classbook::Date> from;
    std::optional<classbook::Date> to;
    // The --from date is parsed first; a bad one stops before --to is read.
    if (!ReadDateOption(read.From, from, err) || !ReadDateOption(read.To, to, err)) return kExitUsage;
    const std::string& pdfPath = read.Operands[1];
    // The PDF target is checked against the book before the book is opened.
    if (const auto refusal = platform::RefusedWholeFileTarget(pdfPath, {read.Operands[0]}))
        return ReportNotWritten(pdfPath, *refusal, err);
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    classbook::Result<classbook::BookProgress> progress =
        classbook::ReadProgress(*book, from, to, report::FromQDate(QDate::currentDate()));
    if (const auto* error = std::get_if<classbook::BookError>(&progress)) return Failure(err, error->Message);
    // The offscreen application is made only once the progress has been read, and it is held until
    // Report returns, while the PDF is drawn.
    const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
    const report::ProgressReport progressReport{
        std::move(std::get<classbook::BookProgress>(progress)),
        platform::FromProgramText(platform::PathText(platform::NativePath(book->Path()).filename()))};
    QString error;
    if (report::WriteProgressReportPdf(platform::FromProgramText(pdfPath), progressReport, QLocale::system(), error) !=
        report::RenderOutcome::Finished)
        return ReportNotWritten(pdfPath, platform::ToProgramText(error), err);
    return kExitSuccess;
}
#endif

int Export(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // --date is required, and Export takes only the book operand.
    if (read.Operands.size() != 1 || !read.Date || read.Cadet || read.Replace) return Usage(err);
    if (!StandardOutputSpared({read.Operands[0]}, err)) return kExitProblems;
    const std::optional<classbook::Date> day = DateOption(*read.Date, err);
    if (!day) return kExitUsage;
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    const classbook::Result<std::vector<roster::RosterRow>> rows = book->ExportDate(*day);
    if (const auto* error = std::get_if<classbook::BookError>(&rows)) return Failure(err, error->Message);
    // The header comes first, then one roster record per row in the order ExportDate gives them.
    std::string csv = std::string(roster::kRosterHeader) + "\r\n";
    for (const roster::RosterRow& row : std::get<std::vector<roster::RosterRow>>(rows))
        csv += roster::RosterRecord(row);
    out << csv;
    return kExitSuccess;
}

int MoveDate(const BookArguments& read, std::ostream& out, std::ostream& err) {
    if (read.Operands.size() != 1 || !read.Date || !read.To || read.Cadet || read.Replace) return Usage(err);
    const std::optional<classbook::Date> day = DateOption(*read.Date, err);
    // The target is parsed only when the first date is valid, so one bad date gives one message; a
    // missing target covers both cases.
    const std::optional<classbook::Date> to = day ? DateOption(*read.To, err) : std::nullopt;
    if (!to) return kExitUsage;
    // Only the target day is checked against today, so a date already recorded after today can
    // still be moved back.
    if (FutureRefused(*to, read, err)) return kExitProblems;
    std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Change, err);
    if (!book) return kExitProblems;
    if (const auto error = book->MoveDate(*day, *to)) return Failure(err, error->Message);
    out << platform::PrintableText(read.Operands[0]) << ": " << classbook::DateText(*day) << " moved to "
        << classbook::DateText(*to) << "\n";
    return kExitSuccess;
}

int DeleteDate(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // --allow-future, which RunBookCommand already refuses for this command, is checked here as
    // well.
    if (read.Operands.size() != 1 || !read.Date || read.Cadet || read.Replace || read.AllowFuture) return Usage(err);
    const std::optional<classbook::Date> day = DateOption(*read.Date, err);
    if (!day) return kExitUsage;
    std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Change, err);
    if (!book) return kExitProblems;
    if (const auto error = book->DeleteDate(*day)) return Failure(err, error->Message);
    out << platform::PrintableText(read.Operands[0]) << ": " << classbook::DateText(*day) << " deleted\n";
    return kExitSuccess;
}

// The one cadet of the book of the name; nothing, after saying why on err, when there is none or several.
std::optional<classbook::BookCadet> OneCadet(const classbook::ClassBook& book, const std::string& name,
                                             std::ostream& err) {
    const classbook::Result<std::vector<classbook::BookCadet>> found = book.FindCadets(name);
    if (const auto* error = std::get_if<classbook::BookError>(&found)) {
        Failure(err, error->Message);
        return std::nullopt;
    }
    const auto& cadets = std::get<std::vector<classbook::BookCadet>>(found);
    // Exactly one match is required, and a copy of it is returned.
    if (cadets.size() == 1) return cadets.front();
    // One message serves both cases, for example: has several cadets "NAME"; nothing was changed.
    Failure(err, "the class book " + book.Path() + (cadets.empty() ? " has no cadet \"" : " has several cadets \"") +
                     name + "\"; nothing was changed");
    return std::nullopt;
}

int Merge(const BookArguments& read, std::ostream& out, std::ostream& err) {
    if (read.Operands.size() != 3 || read.Date || read.Cadet || read.Replace) return Usage(err);
    std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Change, err);
    if (!book) return kExitProblems;
    // Operands[1] is merged into Operands[2], so the cadet of the second name is kept.
    const std::optional<classbook::BookCadet> other = OneCadet(*book, read.Operands[1], err);
    // The kept cadet is looked up only when the other was found, so at most one failure is
    // reported.
    const std::optional<classbook::BookCadet> kept = other ? OneCadet(*book, read.Operands[2], err) : std::nullopt;
    if (!kept) return kExitProblems;
    // MergeCadets takes the kept cadet first and the cadet merged into it second.
    if (const auto error = book->MergeCadets(kept->Id, other->Id)) return Failure(err, error->Message);
    out << platform::PrintableText(read.Operands[0]) << ": " << platform::PrintableText(other->Name) << " merged into "
        << platform::PrintableText(kept->Name) << "\n";
    return kExitSuccess;
}

int Leave(const BookArguments& read, std::ostream& out, std::ostream& err) {
    // The operands are BOOK and NAME, with --date as the day the cadet leaves.
    if (read.Operands.size() != 2 || !read.Date || read.Cadet || read.Replace) return Usage(err);
    const std::optional<classbook::Date> day = DateOption(*read.Date, err);
    if (!day) return kExitUsage;
    std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Change, err);
    if (!book) return kExitProblems;
    // The name must match exactly one cadet of the book.
    const std::optional<classbook::BookCadet> cadet = OneCadet(*book, read.Operands[1], err);
    if (!cadet) return kExitProblems;
    if (const auto error = book->LeaveClass(cadet->Id, *day)) return Failure(err, error->Message);
    out << platform::PrintableText(read.Operands[0]) << ": " << platform::PrintableText(cadet->Name)
        << " left the class on " << classbook::DateText(*day) << "\n";
    return kExitSuccess;
}

int Due(const BookArguments& read, std::ostream& out, std::ostream& err) {
    if (read.Operands.size() != 1 || read.Date || read.Cadet || read.Replace) return Usage(err);
    // Without --as-of, the list is judged as of today.
    const std::optional<classbook::Date> asOf = read.AsOf ? DateOption(*read.AsOf, err) : platform::LocalToday();
    if (!asOf) return kExitUsage;
    std::optional<int> months;
    if (read.Months) {
        const std::string& text = *read.Months;
        // A limit of three digits keeps std::stoi from overflowing or throwing; "0" and "007"
        // pass, giving 0 and 7.
        if (text.empty() || text.size() > 3 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
            return Usage(err);
        months = std::stoi(text);
    }
    // Checked after the options, so a bad --as-of or --months is reported as such first.
    if (!StandardOutputSpared({read.Operands[0]}, err)) return kExitProblems;
    const std::optional<classbook::ClassBook> book = OpenBook(read.Operands[0], BookUse::Read, err);
    if (!book) return kExitProblems;
    // Without --months, the optional passed to DueList stays empty.
    const classbook::Result<std::vector<classbook::DueEntry>> due = book->DueList(*asOf, months);
    if (const auto* error = std::get_if<classbook::BookError>(&due)) return Failure(err, error->Message);
    out << classbook::DueListCsv(std::get<std::vector<classbook::DueEntry>>(due));
    return kExitSuccess;
}

}  // namespace

int RunBookCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // --help is answered only when it stands alone after "book".
    if (arguments.size() == 1 && arguments[0] == "--help") {
        out << kBookUsage;
        return kExitSuccess;
    }
    // The options are read for every command before it is known which ones that command takes.
    const std::optional<BookArguments> read = ReadArguments(arguments);
    // An empty command line is a usage error, even though ReadArguments accepts it.
    if (arguments.empty() || !read) return Usage(err);
    const std::string& command = arguments[0];
    // Only the report compares two dates, and only a move goes to one.
    if ((command != "report" && read->From) || (command != "report" && command != "move-date" && read->To))
        return Usage(err);
    // Only what records a date may take one after today.
    if (read->AllowFuture && command != "import" && command != "move-date") return Usage(err);
    // Only an import is told about names, and only the due list is judged on another day or period.
    if ((!read->Answers.empty() && command != "import") || ((read->AsOf || read->Months) && command != "due"))
        return Usage(err);
    // Each command's own function checks its operands and the options left to it.
    if (command == "import") return Import(*read, out, err);
    if (command == "dates") return Dates(*read, out, err);
    if (command == "check") return Check(*read, out, err);
    if (command == "history") return History(*read, out, err);
    if (command == "export") return Export(*read, out, err);
    if (command == "move-date") return MoveDate(*read, out, err);
    if (command == "delete-date") return DeleteDate(*read, out, err);
    if (command == "merge") return Merge(*read, out, err);
    if (command == "leave") return Leave(*read, out, err);
    if (command == "due") return Due(*read, out, err);
#ifdef FITMARK_BATCH_REPORT
    if (command == "report") return Report(*read, err);
#endif
    // An unknown command reaches the usage, as does "report" when the report is not built in.
    return Usage(err);
}

}  // namespace batch
