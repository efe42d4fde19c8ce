/*
 * Scores a grading on the charts: the first LookupPoints walks one chart's rows to the row that
 * decides a result's points, and the second reads the kind's and gender's chart file from the
 * workspace before walking it. EvaluateResults reads the chart list's pass mark, looks up each of
 * the five kinds in index order, and hands the points to SummarizeScores, which totals them and
 * judges the total against the mark.
 */
#include "charts/Scoring.h"

#include "charts/DisplayConstants.h"
#include "charts/NumberText.h"

namespace charts {
namespace {

// The points given when no row decides, when the kind is out of range, or when a chart cannot be
// read.
constexpr std::int32_t kUndecided = -1;

// Chart points are stored as read; the lookup gives them as whole numbers.
std::int32_t WholePoints(double points) {
    // Rounds half to even (7.5 gives 8, 8.5 gives 8); a value too large for 32 bits, or NaN, gives
    // kUndecided.
    return RoundToInt32(points).value_or(kUndecided);
}

}  // namespace

std::int32_t LookupPoints(const std::vector<ChartRow>& rows, TestKind kind, double value) {
    // Checked first, because SmallerIsBetter and IsOpenTop are only meaningful for a valid kind.
    if (!IsTestKind(kind)) return kUndecided;
    // Below the first row's Low a larger-is-better result gets 0: for rows with Low 10 (1 point)
    // and Low 20 (2 points), value 5 returns 0 at once, and value 15 passes row one (remembered 1)
    // and stops at row two, returning 1.
    double remembered = 0;
    for (const ChartRow& row : rows) {
        if (SmallerIsBetter(kind)) {
            if (value <= row.High) return WholePoints(row.Points);
        } else {
            if (value < row.Low) return WholePoints(remembered);
            remembered = row.Points;
        }
        // The open-top row ends the walk for both directions: it gives its own points to any value
        // that reached it.
        if (IsOpenTop(row)) return WholePoints(row.Points);
    }
    // Reached with no rows at all, or when every row was passed without one deciding.
    return kUndecided;
}

std::int32_t LookupPoints(const std::string& workspace, TestKind kind, Gender gender, double value) {
    if (!IsTestKind(kind)) return kUndecided;
    const std::optional<Chart> chart = ReadChart(ChartFilePath(workspace, kind, gender));
    if (!chart) return kUndecided;
    return LookupPoints(chart->Rows, kind, value);
}

ScoreSummary SummarizeScores(const std::array<std::int32_t, kTestKindCount>& testPoints, std::int32_t minimumPoints) {
    ScoreSummary summary;
    summary.TestPoints = testPoints;
    summary.MinimumPoints = minimumPoints;
    // Kept as a double, so a pass mark the test count does not divide evenly still gives an exact
    // share to compare against.
    summary.PerTestShare = static_cast<double>(minimumPoints) / kTestsPerPassMark;
    for (int kind = 0; kind < kTestKindCount; ++kind) {
        summary.BelowShare[kind] = testPoints[kind] < summary.PerTestShare;
        // A -1 (undecided) test lowers the total, so it counts against passing.
        summary.Total += testPoints[kind];
    }
    summary.Passed = summary.Total >= minimumPoints;
    // Positive while short of the mark: a mark of 250 and a total of 240 give Distance 10 and
    // Passed false.
    summary.Distance = minimumPoints - summary.Total;
    return summary;
}

std::optional<ScoreSummary> EvaluateResults(const std::string& workspace, const Results& results) {
    const std::optional<ChartList> chartList = ReadChartList(workspace);
    if (!chartList) return std::nullopt;
    std::array<std::int32_t, kTestKindCount> testPoints{};
    for (int kind = 0; kind < kTestKindCount; ++kind)
        testPoints[kind] = LookupPoints(workspace, TestKind(kind), results.CadetGender, results.Values[kind]);
    return SummarizeScores(testPoints, chartList->MinimumPoints);
}

}  // namespace charts
