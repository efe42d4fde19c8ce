#include "tools/fitmark-batch/Batch.h"

#include <array>
#include <optional>
#include <sstream>
#include <string>

#include "archive/Stowbox.h"
#include "charts/ChartFile.h"
#include "charts/ChartSet.h"
#include "charts/Scoring.h"
#include "platform/Paths.h"
#include "tools/fitmark-batch/Roster.h"
#include "tools/fitmark-batch/TempFolder.h"

namespace batch {
namespace {

constexpr char kProgramName[] = "fitmark-batch";
constexpr char kCheckOption[] = "--check";
constexpr char kUsage[] =
    "usage: fitmark-batch CHARTS.sbx ROSTER.csv   score a roster\n"
    "       fitmark-batch --check CHARTS.sbx      check a chart set before it ships\n";
constexpr int kGenderCount = 2;

// A start-up message on a terminal: its two sentences on two lines.
std::string TerminalText(const charts::StartupMessage& message) {
    std::string text = message.Text;
    std::erase(text, '\r');
    return text + "\n";
}

// Every value other than Male reads the women's charts.
int GenderIndex(charts::Gender gender) {
    return gender == charts::Gender::Male ? 0 : 1;
}

// Every chart's rows and the pass mark, read once for the whole roster.
struct LoadedCharts {
    std::array<std::array<std::vector<charts::ChartRow>, charts::kTestKindCount>, kGenderCount> Rows;
    std::int32_t MinimumPoints = 0;

    const std::vector<charts::ChartRow>& RowsFor(charts::Gender gender, int kind) const {
        return Rows[GenderIndex(gender)][kind];
    }
};

// Unpacks the archive into the folder and checks it as Fitmark's start-up does; the message of
// a failure.
std::optional<charts::StartupMessage> UnpackChartSet(const std::string& archivePath, const std::string& folder) {
    const std::string status = stowbox::ExtractAllFiles(archivePath, folder);
    if (status == stowbox::kUnableToOpenCabinet) return charts::kMissingFileMessage;
    if (status != stowbox::kSuccess) return charts::kCorruptFileMessage;
    if (!charts::ChartSetComplete(platform::WithTrailingSeparator(folder))) return charts::kCorruptFileMessage;
    return std::nullopt;
}

// Nothing when the chart list holds no pass mark.
std::optional<LoadedCharts> ReadCharts(const std::string& workspace) {
    const std::optional<charts::ChartList> chartList = charts::ReadChartList(workspace);
    if (!chartList) return std::nullopt;
    LoadedCharts set;
    set.MinimumPoints = chartList->MinimumPoints;
    for (const charts::Gender gender : {charts::Gender::Male, charts::Gender::Female}) {
        for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
            // A chart that went missing after the check scores -1, as in Fitmark.
            std::optional<charts::Chart> chart =
                charts::ReadChart(charts::ChartFilePath(workspace, charts::TestKind(kind), gender));
            if (chart) set.Rows[GenderIndex(gender)][kind] = std::move(chart->Rows);
        }
    }
    return set;
}

charts::ScoreSummary Score(const LoadedCharts& set, const charts::Results& results) {
    std::array<std::int32_t, charts::kTestKindCount> points{};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        points[kind] =
            charts::LookupPoints(set.RowsFor(results.CadetGender, kind), charts::TestKind(kind), results.Values[kind]);
    return charts::SummarizeScores(points, set.MinimumPoints);
}

void ReportLine(std::ostream& err, const std::string& file, int line, const std::string& what) {
    err << file << ':' << line << ": " << what << '\n';
}

// Scores every record after the header; false when any was left out.
bool ScoreRecords(const LoadedCharts& set, const std::string& rosterPath, CsvReader& reader, std::ostream& out,
                  std::ostream& err) {
    bool allScored = true;
    std::string scored = std::string(kScoredHeader) + "\r\n";
    while (auto next = reader.Next()) {
        if (const auto* problem = std::get_if<CsvReader::Problem>(&*next)) {
            ReportLine(err, rosterPath, problem->Line, problem->What);
            allScored = false;
            continue;
        }
        const CsvRecord& record = std::get<CsvRecord>(*next);
        const std::variant<Cadet, std::string> cadet = ParseCadet(record);
        if (const auto* what = std::get_if<std::string>(&cadet)) {
            ReportLine(err, rosterPath, record.Line, *what);
            allScored = false;
            continue;
        }
        const Cadet& read = std::get<Cadet>(cadet);
        scored += ScoredRecord(read, Score(set, read.Results));
    }
    out << scored;
    return allScored;
}

std::optional<TempFolder> CreateTempFolder(std::ostream& err) {
    std::string error;
    std::optional<TempFolder> folder = TempFolder::Create(error);
    if (!folder) err << kProgramName << ": " << error << '\n';
    return folder;
}

// Unpacks the archive into a private temporary folder, checks it as Fitmark's start-up does and
// reads every chart into memory. The folder is gone again when this returns, so that a scoring
// that is broken off leaves nothing behind. Nothing when a failure has been reported on err.
std::optional<LoadedCharts> LoadChartArchive(const std::string& archivePath, std::ostream& err) {
    const std::optional<TempFolder> folder = CreateTempFolder(err);
    if (!folder) return std::nullopt;
    if (const auto message = UnpackChartSet(archivePath, folder->Path())) {
        err << TerminalText(*message);
        return std::nullopt;
    }
    std::optional<LoadedCharts> set = ReadCharts(platform::WithTrailingSeparator(folder->Path()));
    if (!set) err << TerminalText(charts::kCorruptFileMessage);
    return set;
}

}  // namespace

int ScoreRoster(const std::string& archivePath, const std::string& rosterPath, std::ostream& out, std::ostream& err) {
    const std::optional<LoadedCharts> set = LoadChartArchive(archivePath, err);
    if (!set) return kExitProblems;

    const std::optional<std::string> roster = charts::ReadFileBytes(rosterPath);
    if (!roster) {
        err << kProgramName << ": cannot read the roster " << rosterPath << '\n';
        return kExitProblems;
    }
    CsvReader reader(*roster);
    const auto header = reader.Next();
    if (!header || !std::holds_alternative<CsvRecord>(*header) || !IsRosterHeader(std::get<CsvRecord>(*header))) {
        ReportLine(err, rosterPath, 1, std::string("the roster must begin with the header ") + kRosterHeader);
        return kExitProblems;
    }
    return ScoreRecords(*set, rosterPath, reader, out, err) ? kExitSuccess : kExitProblems;
}

int CheckChartArchive(const std::string& archivePath, std::ostream& out, std::ostream& err) {
    const std::optional<TempFolder> folder = CreateTempFolder(err);
    if (!folder) return kExitProblems;
    const std::string status = stowbox::ExtractAllFiles(archivePath, folder->Path());
    if (status == stowbox::kUnableToOpenCabinet || status == stowbox::kCabinetIsEmpty) {
        out << archivePath << ": " << status << '\n';
        return kExitProblems;
    }
    // Members that could not be unpacked, one status line each; the set is still checked.
    std::istringstream statusLines(status == stowbox::kSuccess ? "" : status);
    bool problems = false;
    for (std::string line; std::getline(statusLines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        out << archivePath << ": " << line << '\n';
        problems = true;
    }
    for (const charts::ChartProblem& problem : charts::CheckChartSet(platform::WithTrailingSeparator(folder->Path()))) {
        out << problem.Describe() << '\n';
        problems = true;
    }
    if (!problems) out << archivePath << ": the chart set has no problems\n";
    return problems ? kExitProblems : kExitSuccess;
}

int RunBatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 2 && arguments[0] == kCheckOption) return CheckChartArchive(arguments[1], out, err);
    if (arguments.size() == 2 && !arguments[0].starts_with("-"))
        return ScoreRoster(arguments[0], arguments[1], out, err);
    err << kUsage;
    return kExitUsage;
}

}  // namespace batch
