/*
 * Checks a chart set in a folder and explains a failed unpack. CheckChartSet visits every test
 * kind for both genders, then the chart list, and puts every finding into one vector in that
 * order, so a file's read damage comes before its order problems. ChartSetComplete only needs each
 * file to open and the chart list to parse. The path overload of UnpackFailureMessage measures the
 * archive and the folder's free space, then hands the numbers to the other overload.
 */
#include "charts/ChartSet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "charts/ChartFile.h"
#include "charts/NumberText.h"
#include "charts/TestKind.h"
#include "platform/Paths.h"

namespace charts {
namespace {

constexpr Gender kGenders[] = {Gender::Male, Gender::Female};

bool OpensForReading(const std::string& path) {
    return ReadFileBytes(path).has_value();
}

std::string Number(double value) {
    return NumberText(value, ".");
}

// Problems of one row against the row before it, in the order the lookup walks them.
void CheckRowOrder(const std::string& file, TestKind kind, const std::vector<ChartRow>& rows,
                   std::vector<ChartProblem>& problems) {
    // Each row is checked alone first, then against the row before it; one row can add several
    // problems under its 1-based number.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChartRow& row = rows[i];
        const int rowNumber = static_cast<int>(i) + 1;
        auto report = [&](const std::string& what) { problems.push_back({file, rowNumber, what}); };

        if (IsOpenTop(row) && i + 1 < rows.size())
            report("open-top row before the last row; the rows after it are never reached");
        // Only a Range compares Low with High: a single value has them equal, an open-top row's
        // High is -1, an open-bottom row's Low is 0.
        if (FormOf(row) == RowForm::Range && row.Low > row.High)
            report("Low " + Number(row.Low) + " is above High " + Number(row.High));
        if (i == 0) continue;

        const ChartRow& previous = rows[i - 1];
        // Run-style rows go by High, so the open-top row (High -1) skips that check; equal Highs
        // count as out of order. Points may stay level but not rise.
        if (SmallerIsBetter(kind)) {
            if (!IsOpenTop(row) && row.High <= previous.High)
                report("High " + Number(row.High) + " is not above the previous row's High " + Number(previous.High) +
                       "; run rows go from the fastest time to the slowest");
            if (row.Points > previous.Points)
                report("points rise from " + Number(previous.Points) + " to " + Number(row.Points) +
                       " as times get slower");
        } else {
            // Other kinds need strictly rising Lows, and their points may stay level but not fall.
            if (row.Low <= previous.Low)
                report("Low " + Number(row.Low) + " is not above the previous row's Low " + Number(previous.Low) +
                       "; rows go from the smallest result to the largest");
            if (row.Points < previous.Points)
                report("points fall from " + Number(previous.Points) + " to " + Number(row.Points) +
                       " as results get better");
        }
    }
}

void CheckChart(const std::string& folder, TestKind kind, Gender gender, std::vector<ChartProblem>& problems) {
    const std::string file = ChartFileName(kind, gender);
    const std::optional<Chart> chart = ReadChart(folder + file);
    // Row 0 marks a problem of the whole file.
    if (!chart) {
        problems.push_back({file, 0, "missing, or cannot be opened"});
        return;
    }
    // The rows read before the damage are still checked below.
    if (chart->Damage) problems.push_back({file, chart->Damage->Row, DescribeDamage(*chart->Damage)});
    CheckRowOrder(file, kind, chart->Rows, problems);
    if (chart->Rows.empty()) {
        problems.push_back({file, 0, "no rows"});
    } else if (!IsOpenTop(chart->Rows.back())) {
        problems.push_back({file, 0, "no open-top row (High -1) at the end"});
    }
}

// Reads the bytes here, not through ReadChartList, so that an unopenable list and one without a
// pass mark get different problems.
void CheckChartList(const std::string& folder, std::vector<ChartProblem>& problems) {
    const std::optional<std::string> bytes = ReadFileBytes(folder + kChartListName);
    if (!bytes) {
        problems.push_back({kChartListName, 0, "missing, or cannot be opened"});
    } else if (!ParseChartList(*bytes)) {
        problems.push_back({kChartListName, 0, "no pass mark: line 4 must hold the minimum total of points"});
    }
}

}  // namespace

bool ChartSetComplete(const std::string& workspace) {
    int opened = 0;
    // Chart files only have to open; the chart list is read again for its pass mark.
    for (const char* name : kChartSetNames) opened += OpensForReading(workspace + name) ? 1 : 0;
    return opened == static_cast<int>(kChartSetNames.size()) && ReadChartList(workspace).has_value();
}

std::string ChartProblem::Describe() const {
    // Row 3 of run_m.dat gives "run_m.dat: row 3: ..."; Row 0 leaves the row part out.
    const std::string where = Row > 0 ? "row " + std::to_string(Row) + ": " : "";
    return File + ": " + where + What;
}

std::vector<ChartProblem> CheckChartSet(const std::string& folder) {
    std::vector<ChartProblem> problems;
    for (int kind = 0; kind < kTestKindCount; ++kind)
        for (const Gender gender : kGenders) CheckChart(folder, TestKind(kind), gender, problems);
    CheckChartList(folder, problems);
    return problems;
}

namespace {

// Room a chart file takes on a disk beyond its bytes: its last block, for each of the set's files.
constexpr std::uintmax_t kBlockSlack = 64 * 1024;

}  // namespace

const StartupMessage& UnpackFailureMessage(bool archiveOpened, bool fileUnwritten, std::uintmax_t archiveBytes,
                                           std::optional<std::uintmax_t> room) {
    // A missing archive comes first. Disk full needs a failed write and a known room below the
    // archive size plus kBlockSlack: 100000 bytes need 165536, so 150000 free means disk full;
    // unknown room falls to corrupt.
    if (!archiveOpened) return kMissingFileMessage;
    if (fileUnwritten && room && *room < archiveBytes + kBlockSlack) return kDiskFullMessage;
    return kCorruptFileMessage;
}

const StartupMessage& UnpackFailureMessage(bool archiveOpened, bool fileUnwritten, const std::string& archivePath,
                                           const std::string& folder) {
    const std::string workspace = platform::WithTrailingSeparator(folder);
    const auto tooLong = [&](const char* name) { return platform::PathTooLong(workspace + name); };
    // Tested before any size lookup, whether or not the archive opened.
    if (platform::PathTooLong(archivePath) || std::any_of(kChartSetNames.begin(), kChartSetNames.end(), tooLong))
        return kPathTooLongMessage;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(platform::NativePath(archivePath), error);
    // With no size, room is passed as unknown, so the answer is missing or corrupt, never disk
    // full.
    if (error) return UnpackFailureMessage(archiveOpened, fileUnwritten, 0, std::nullopt);
    // An error here only drops the room, which also rules out disk full.
    const std::filesystem::space_info space = std::filesystem::space(platform::NativePath(folder), error);
    return UnpackFailureMessage(archiveOpened, fileUnwritten, bytes,
                                error ? std::nullopt : std::optional<std::uintmax_t>(space.available));
}

}  // namespace charts
