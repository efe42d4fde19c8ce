/*
 * Runs the fitmark-batch command line: RunBatch strips a leading --accept-implausible, then
 * dispatches on the first argument to help, version, the book commands, a chart check, a report or
 * scoring. Scoring loads a chart archive into memory with LoadCharts, then ScoreEachRow reads the
 * whole roster file, decodes it, walks it a row at a time with RosterReader and hands each scored
 * cadet to a callback. This lets ScoreRoster stream CSV while ScoreRosterFile collects the cadets.
 * Before writing to standard output, each command first checks that it was not redirected into one
 * of its inputs.
 */
#include "tools/fitmark-batch/Batch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "archive/Stowbox.h"
#include "charts/ChartFile.h"
#include "charts/ChartSet.h"
#include "platform/DataFolders.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/WriteTarget.h"
#include "roster/PrivateChartFolder.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"
#include "roster/ScoringCharts.h"

#ifdef FITMARK_BATCH_REPORT
#include "tools/fitmark-batch/ReportCommand.h"
#endif
#ifdef FITMARK_BATCH_BOOK
#include "tools/fitmark-batch/BookCommand.h"
#endif

namespace batch {
namespace {

constexpr char kProgramName[] = "fitmark-batch";
constexpr char kCheckOption[] = "--check";
constexpr char kAcceptImplausibleOption[] = "--accept-implausible";
constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";
#ifdef FITMARK_BATCH_REPORT
constexpr char kReportOption[] = "--report";
#endif
// The lines for the report and book commands are joined in by the preprocessor only when those
// commands are built, so the help lists just what is built in.
constexpr char kUsage[] =
    "usage: fitmark-batch [--accept-implausible] [CHARTS.sbx] ROSTER.csv                    score a roster, CSV out\n"
#ifdef FITMARK_BATCH_REPORT
    "       fitmark-batch [--accept-implausible] --report OUT.pdf [CHARTS.sbx] ROSTER.csv   write the class report\n"
#endif
    "       fitmark-batch --check [CHARTS.sbx]                       check a chart set before it ships\n"
#ifdef FITMARK_BATCH_BOOK
    "       fitmark-batch book COMMAND ...                           the class book (fitmark-batch book --help)\n"
#endif
    "       fitmark-batch --help | --version\n"
    "Without CHARTS.sbx, the charts.sbx beside the program is used, else the one in the data folders.\n"
    "A result outside its test's plausible range leaves its row out unless it ends with ! or\n"
    "--accept-implausible is given.\n";

// A start-up message on a terminal: its two sentences on two lines.
std::string TerminalText(const charts::StartupMessage& message) {
    std::string text = message.Text;
    // Carriage returns are dropped, so only line feeds break the lines on a terminal.
    std::erase(text, '\r');
    return text + "\n";
}

void ReportLine(std::ostream& err, const std::string& file, int line, const std::string& what) {
    // Both the file name and the message pass through PrintableText, since either may carry
    // control bytes from the command line or the roster.
    err << platform::PrintableText(file) << ':' << line << ": " << platform::PrintableText(what) << '\n';
}

// Appends the file's bytes to bytes; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenStream(path, "rb"), &std::fclose);
    if (!file) return false;
    char buffer[1 << 16];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, count);
    return std::ferror(file.get()) == 0;
}

// Reads the roster at the path a row at a time, scores each and hands it to take; the rows left out are
// reported on err in the order of the roster. Nothing when the roster cannot be read (the reason reported
// on err), else whether every row scored.
std::optional<bool> ScoreEachRow(const roster::ScoringCharts& charts, const std::string& rosterPath,
                                 bool acceptImplausible, std::ostream& err,
                                 const std::function<void(roster::ScoredCadet&&)>& take,
                                 const std::function<void(const roster::KeptRow&)>& leave = {}) {
    // A FIFO or a device would block or never end: only a regular file is a roster.
    std::error_code error;
    // A status error, such as a missing file, is not reported here: ReadWhole then fails and
    // reports the roster as unreadable.
    const std::filesystem::file_status status = std::filesystem::status(platform::NativePath(rosterPath), error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        err << kProgramName << ": the roster " << platform::PrintableText(rosterPath) << " is not a regular file\n";
        return std::nullopt;
    }
    // The roster is held once, in a buffer of its size: the rows are read from it one at a time.
    std::string bytes;
    const std::uintmax_t size = std::filesystem::file_size(platform::NativePath(rosterPath), error);
    // The reserve is only a hint: when the size is unknown or too large, the buffer simply grows
    // as bytes are appended.
    if (!error && size < bytes.max_size()) bytes.reserve(static_cast<std::size_t>(size));
    if (!ReadWhole(rosterPath, bytes)) {
        err << kProgramName << ": cannot read the roster " << platform::PrintableText(rosterPath) << '\n';
        return std::nullopt;
    }
    const roster::DecodedRosterText text = roster::DecodeRosterBytes(bytes);
    roster::RosterReader reader(text.Text);
    // A line or a field beyond a roster's bounds: the roster is not read on (its rows so far were taken).
    const auto refused = [&] {
        const std::string refusal = reader.Refusal();
        if (!refusal.empty())
            err << kProgramName << ": the roster " << platform::PrintableText(rosterPath)
                << " was not read: " << platform::PrintableText(refusal) << '\n';
        return !refusal.empty();
    };
    // A refusal may already stand once the reader is made, before the header or any row is looked
    // at.
    if (refused()) return std::nullopt;
    if (!reader.HeaderFound()) {
        ReportLine(err, rosterPath, 1,
                   std::string("the roster must begin with the header ") + roster::kRosterHeader +
                       " (fields separated by commas, semicolons or tabs)");
        return std::nullopt;
    }
    // Extra columns only draw a warning; the rows are still read and scored.
    if (!reader.ExtraColumns().empty())
        ReportLine(err, rosterPath, 1, "the columns after jump are not part of a roster and are ignored");
    bool allScored = true;
    // Each row left out is reported with its roster line, marks the roster as not wholly scored
    // and is handed to the optional leave callback.
    const auto leaveOut = [&](const roster::KeptRow& row, const std::string& what) {
        ReportLine(err, rosterPath, row.Line, what);
        allScored = false;
        if (leave) leave(row);
    };
    while (std::optional<roster::KeptRow> row = reader.Next()) {
        if (!row->Fault.empty()) {
            // The reader's fault is reported as ShortPrefix renders it, with a limit of 120.
            leaveOut(*row, roster::ShortPrefix(row->Fault, 120));
            continue;
        }
        std::variant<roster::Cadet, roster::RowProblem> cadet = roster::ParseRow(row->Row, acceptImplausible);
        if (const auto* problem = std::get_if<roster::RowProblem>(&cadet)) {
            // Such a row is skipped without being left out: allScored stays true and nothing is
            // reported.
            if (problem->Field == roster::kWholeRow) continue;  // a row of empty fields: nothing to score
            std::string what = problem->What;
            // The row is checked a second time only to learn whether the faulty field was
            // implausible, so the hint about ! and --accept-implausible is added just in that
            // case.
            if (roster::CheckRow(row->Row).Cells[problem->Field].State == roster::CellState::Implausible)
                what += " (the value ending with !, or --accept-implausible, scores it as typed)";
            leaveOut(*row, what);
            continue;
        }
        roster::Cadet& read = std::get<roster::Cadet>(cadet);
        const charts::ScoreSummary score = charts.Score(read.Results);
        // The score is worked out before read is moved into the ScoredCadet, since both come from
        // the same cadet.
        take({std::move(read), score});
    }
    // A refusal met after some rows still yields nothing, although take has already received those
    // rows.
    if (refused()) return std::nullopt;
    return allScored;
}

std::optional<roster::PrivateChartFolder> CreatePrivateFolder(std::ostream& err) {
    std::string error;
    std::optional<roster::PrivateChartFolder> folder = roster::PrivateChartFolder::Create(error);
    if (!folder) err << kProgramName << ": " << platform::PrintableText(error) << '\n';
    return folder;
}

// The charts of the archive, read into memory; nothing when a failure has been reported on err.
std::optional<roster::ScoringCharts> LoadCharts(const std::string& archivePath, std::ostream& err) {
    // LoadChartArchive gives either the charts or the reason they could not be used.
    std::variant<roster::ScoringCharts, roster::ChartLoadFailure> loaded = roster::LoadChartArchive(archivePath);
    if (auto* set = std::get_if<roster::ScoringCharts>(&loaded)) return std::move(*set);
    const roster::ChartLoadFailure& failure = std::get<roster::ChartLoadFailure>(loaded);
    // A start-up message is printed as given, without the program's name; any other failure names
    // the program and the folder problem.
    if (failure.Startup)
        err << TerminalText(*failure.Startup);
    else
        err << kProgramName << ": " << platform::PrintableText(failure.FolderProblem) << '\n';
    return std::nullopt;
}

// The chart archive used when none is named: beside the program, else in the data folders.
std::string DefaultChartArchive() {
    return platform::FindProgramData(charts::kChartArchiveName);
}

}  // namespace

std::optional<ScoredRoster> ScoreRosterFile(const std::string& archivePath, const std::string& rosterPath,
                                            bool acceptImplausible, std::ostream& err) {
    std::optional<roster::ScoringCharts> charts = LoadCharts(archivePath, err);
    if (!charts) return std::nullopt;
    // The charts are moved in first, with no cadets, AllScored true and nothing left out, so the
    // callbacks below can fill the rest in place.
    ScoredRoster scored{std::move(*charts), {}, true, {}};
    // The scoring uses the charts held in scored, so the result carries the very set its cadets
    // were scored on.
    const std::optional<bool> allScored = ScoreEachRow(
        scored.Charts, rosterPath, acceptImplausible, err,
        [&scored](roster::ScoredCadet&& cadet) { scored.Cadets.push_back(std::move(cadet)); },
        [&scored](const roster::KeptRow& row) {
            scored.LeftOut.push_back({row.Line, row.Row.Name});
        });
    // Nothing when the charts or the roster could not be used; otherwise AllScored records whether
    // any row was left out.
    if (!allScored) return std::nullopt;
    scored.AllScored = *allScored;
    return scored;
}

bool StandardOutputSpared(const std::vector<std::string>& inputs, std::ostream& err) {
    const std::optional<std::string> refusal = platform::RefusedStandardOutputOverInput(inputs);
    if (refusal) err << kProgramName << ": " << platform::PrintableText(*refusal) << "; nothing was written\n";
    return !refusal;
}

int ScoreRoster(const std::string& archivePath, const std::string& rosterPath, bool acceptImplausible,
                std::ostream& out, std::ostream& err) {
    // The check comes before anything is read or written, so a redirect into an input leaves every
    // file as it was.
    if (!StandardOutputSpared({archivePath, rosterPath}, err)) return kExitProblems;
    const std::optional<roster::ScoringCharts> charts = LoadCharts(archivePath, err);
    if (!charts) return kExitProblems;
    // Each cadet is written as soon as scored, so that a roster of any length needs no more memory than its text.
    bool headerWritten = false;
    const std::optional<bool> allScored =
        ScoreEachRow(*charts, rosterPath, acceptImplausible, err, [&](roster::ScoredCadet&& cadet) {
            if (!headerWritten) out << roster::kScoredHeader << "\r\n";
            headerWritten = true;
            out << roster::ScoredRecord(cadet.Entry, cadet.Score);
        });
    if (!allScored) return kExitProblems;
    // A roster with no scored rows still gives the header alone.
    if (!headerWritten) out << roster::kScoredHeader << "\r\n";
    // Exit 1 when any row was left out, even though every row that scored has been written.
    return *allScored ? kExitSuccess : kExitProblems;
}

int CheckChartArchive(const std::string& archivePath, std::ostream& out, std::ostream& err) {
    if (!StandardOutputSpared({archivePath}, err)) return kExitProblems;
    const std::optional<roster::PrivateChartFolder> folder = CreatePrivateFolder(err);
    if (!folder) return kExitProblems;
    // The members are unpacked into the private folder, which the chart set check then reads as
    // its workspace.
    const stowbox::ExtractionReport extracted = stowbox::ExtractEveryMember(archivePath, folder->Path());
    const std::string shownArchive = platform::PrintableText(archivePath);
    // A cabinet that cannot be opened or holds nothing leaves no set to check, so only its status
    // line is written.
    if (extracted.Status == stowbox::kUnableToOpenCabinet || extracted.Status == stowbox::kCabinetIsEmpty) {
        out << shownArchive << ": " << extracted.Status << '\n';
        return kExitProblems;
    }
    // Members that could not be unpacked, one status line each; the set is still checked.
    bool problems = extracted.Status != stowbox::kSuccess;
    if (problems) out << shownArchive << ": " << extracted.Status << '\n';
    for (const std::string& path : extracted.Unwritten) {
        out << shownArchive << ": " << stowbox::kUnableToOpenFile << ' ' << platform::PrintableText(path) << '\n';
        problems = true;
    }
    for (const charts::ChartProblem& problem : charts::CheckChartSet(folder->Workspace())) {
        out << platform::PrintableText(problem.Describe()) << '\n';
        problems = true;
    }
    // The all-clear line is written only when neither the unpacking nor the check found a problem.
    if (!problems) out << shownArchive << ": the chart set has no problems\n";
    return problems ? kExitProblems : kExitSuccess;
}

int RunBatch(std::vector<std::string> arguments, std::ostream& out, std::ostream& err) {
    // --accept-implausible is recognized only as the first argument and is removed before the rest
    // is read.
    const bool acceptImplausible = !arguments.empty() && arguments.front() == kAcceptImplausibleOption;
    if (acceptImplausible) arguments.erase(arguments.begin());
    const std::size_t count = arguments.size();
    const std::string first = count > 0 ? arguments[0] : "";
    // When --accept-implausible is given, --help and --version are not answered; they fall through
    // to the usage error.
    if (count == 1 && first == kHelpOption && !acceptImplausible) {
        out << kUsage;
        return kExitSuccess;
    }
    if (count == 1 && first == kVersionOption && !acceptImplausible) {
        out << kProgramName << ' ' << FITMARK_VERSION << '\n';
        return kExitSuccess;
    }
#ifdef FITMARK_BATCH_BOOK
    if (first == kBookCommand) return RunBookCommand({arguments.begin() + 1, arguments.end()}, out, err);
#endif
    // The archive operand may be left out each time.
    if (first == kCheckOption && count <= 2 && !acceptImplausible)
        return CheckChartArchive(count == 2 ? arguments[1] : DefaultChartArchive(), out, err);
#ifdef FITMARK_BATCH_REPORT
    // The report takes OUT.pdf in arguments[1]; with four arguments the charts come third, and the
    // roster is always last. For example, "--report out.pdf roster.csv" uses the default charts.
    if (first == kReportOption && (count == 3 || count == 4))
        return ReportRoster(arguments[1], count == 4 ? arguments[2] : DefaultChartArchive(), arguments.back(),
                            acceptImplausible, err);
#endif
    // A first argument not starting with "-", with at most two arguments, means scoring:
    // "roster.csv" uses the default charts, while "charts.sbx roster.csv" uses the named ones.
    if (!first.empty() && !first.starts_with("-") && count <= 2)
        return ScoreRoster(count == 2 ? arguments[0] : DefaultChartArchive(), arguments.back(), acceptImplausible, out,
                           err);
    // Every other command line writes the usage to err and exits with 2.
    err << kUsage;
    return kExitUsage;
}

}  // namespace batch
