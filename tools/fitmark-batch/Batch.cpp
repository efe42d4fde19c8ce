#include "tools/fitmark-batch/Batch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "archive/Stowbox.h"
#include "charts/ChartFile.h"
#include "charts/ChartSet.h"
#include "platform/DataFolders.h"
#include "platform/PrintableText.h"
#include "roster/PrivateChartFolder.h"
#include "roster/Roster.h"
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
constexpr char kHelpOption[] = "--help";
constexpr char kVersionOption[] = "--version";
#ifdef FITMARK_BATCH_REPORT
constexpr char kReportOption[] = "--report";
#endif
constexpr char kUsage[] =
    "usage: fitmark-batch [CHARTS.sbx] ROSTER.csv                    score a roster, CSV out\n"
#ifdef FITMARK_BATCH_REPORT
    "       fitmark-batch --report OUT.pdf [CHARTS.sbx] ROSTER.csv   write the class report\n"
#endif
    "       fitmark-batch --check [CHARTS.sbx]                       check a chart set before it ships\n"
#ifdef FITMARK_BATCH_BOOK
    "       fitmark-batch book COMMAND ...                           the class book (fitmark-batch book --help)\n"
#endif
    "       fitmark-batch --help | --version\n"
    "Without CHARTS.sbx, the charts.sbx beside the program is used, else the one in the data folders.\n";

// A start-up message on a terminal: its two sentences on two lines.
std::string TerminalText(const charts::StartupMessage& message) {
    std::string text = message.Text;
    std::erase(text, '\r');
    return text + "\n";
}

void ReportLine(std::ostream& err, const std::string& file, int line, const std::string& what) {
    err << platform::PrintableText(file) << ':' << line << ": " << platform::PrintableText(what) << '\n';
}

// Scores every row of the roster; the rows left out are reported on err in the order of the roster.
ScoredRoster ScoreRows(roster::ScoringCharts charts, const std::string& rosterPath, const roster::RosterText& roster,
                       std::ostream& err) {
    ScoredRoster scored{std::move(charts), {}, true};
    std::vector<roster::LineProblem> problems = roster.Problems;
    for (const roster::NumberedRow& row : roster.Rows) {
        std::variant<roster::Cadet, roster::RowProblem> cadet = roster::ParseRow(row.Row);
        if (const auto* problem = std::get_if<roster::RowProblem>(&cadet)) {
            problems.push_back({row.Line, problem->What});
            continue;
        }
        roster::Cadet& read = std::get<roster::Cadet>(cadet);
        const charts::ScoreSummary score = scored.Charts.Score(read.Results);
        scored.Cadets.push_back({std::move(read), score});
    }
    std::ranges::stable_sort(problems, {}, &roster::LineProblem::Line);
    for (const roster::LineProblem& problem : problems) ReportLine(err, rosterPath, problem.Line, problem.What);
    scored.AllScored = problems.empty();
    return scored;
}

std::optional<roster::PrivateChartFolder> CreatePrivateFolder(std::ostream& err) {
    std::string error;
    std::optional<roster::PrivateChartFolder> folder = roster::PrivateChartFolder::Create(error);
    if (!folder) err << kProgramName << ": " << platform::PrintableText(error) << '\n';
    return folder;
}

// The charts of the archive, read into memory; nothing when a failure has been reported on err.
std::optional<roster::ScoringCharts> LoadCharts(const std::string& archivePath, std::ostream& err) {
    std::variant<roster::ScoringCharts, roster::ChartLoadFailure> loaded = roster::LoadChartArchive(archivePath);
    if (auto* set = std::get_if<roster::ScoringCharts>(&loaded)) return std::move(*set);
    const roster::ChartLoadFailure& failure = std::get<roster::ChartLoadFailure>(loaded);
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
                                            std::ostream& err) {
    std::optional<roster::ScoringCharts> charts = LoadCharts(archivePath, err);
    if (!charts) return std::nullopt;

    const std::optional<std::string> rosterText = charts::ReadFileBytes(rosterPath);
    if (!rosterText) {
        err << kProgramName << ": cannot read the roster " << platform::PrintableText(rosterPath) << '\n';
        return std::nullopt;
    }
    const roster::RosterText roster = roster::ReadRosterText(*rosterText);
    if (!roster.HeaderFound) {
        ReportLine(err, rosterPath, 1, std::string("the roster must begin with the header ") + roster::kRosterHeader);
        return std::nullopt;
    }
    return ScoreRows(std::move(*charts), rosterPath, roster, err);
}

int ScoreRoster(const std::string& archivePath, const std::string& rosterPath, std::ostream& out, std::ostream& err) {
    const std::optional<ScoredRoster> scored = ScoreRosterFile(archivePath, rosterPath, err);
    if (!scored) return kExitProblems;
    std::string csv = std::string(roster::kScoredHeader) + "\r\n";
    for (const roster::ScoredCadet& cadet : scored->Cadets) csv += roster::ScoredRecord(cadet.Entry, cadet.Score);
    out << csv;
    return scored->AllScored ? kExitSuccess : kExitProblems;
}

int CheckChartArchive(const std::string& archivePath, std::ostream& out, std::ostream& err) {
    const std::optional<roster::PrivateChartFolder> folder = CreatePrivateFolder(err);
    if (!folder) return kExitProblems;
    const stowbox::ExtractionReport extracted = stowbox::ExtractEveryMember(archivePath, folder->Path());
    const std::string shownArchive = platform::PrintableText(archivePath);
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
    if (!problems) out << archivePath << ": the chart set has no problems\n";
    return problems ? kExitProblems : kExitSuccess;
}

int RunBatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::size_t count = arguments.size();
    const std::string first = count > 0 ? arguments[0] : "";
    if (count == 1 && first == kHelpOption) {
        out << kUsage;
        return kExitSuccess;
    }
    if (count == 1 && first == kVersionOption) {
        out << kProgramName << ' ' << FITMARK_VERSION << '\n';
        return kExitSuccess;
    }
#ifdef FITMARK_BATCH_BOOK
    if (first == kBookCommand) return RunBookCommand({arguments.begin() + 1, arguments.end()}, out, err);
#endif
    // The archive operand may be left out each time.
    if (first == kCheckOption && count <= 2)
        return CheckChartArchive(count == 2 ? arguments[1] : DefaultChartArchive(), out, err);
#ifdef FITMARK_BATCH_REPORT
    if (first == kReportOption && (count == 3 || count == 4))
        return ReportRoster(arguments[1], count == 4 ? arguments[2] : DefaultChartArchive(), arguments.back(), err);
#endif
    if (!first.empty() && !first.starts_with("-") && count <= 2)
        return ScoreRoster(count == 2 ? arguments[0] : DefaultChartArchive(), arguments.back(), out, err);
    err << kUsage;
    return kExitUsage;
}

}  // namespace batch
