// Arbitrary bytes as a chart file and as the chart list, through the readers Fitmark uses: the chart reader,
// LookupPoints, ShowChart, ReadChartList and EvaluateResults. The bytes go into a chart workspace as one chart (the
// test and gender chosen by the input's length, so that plain chart files serve as seeds) and as "charts.lst".
// Reading the file must give what parsing the bytes gives, and looking up or rendering from the workspace must give
// what the rows in memory give: one rule for Fitmark and for fitmark-batch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/ChartTable.h"
#include "charts/NumberText.h"
#include "charts/Scoring.h"
#include "charts/TestKind.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Paths.h"

namespace {

using namespace charts;
using fuzz::Require;

constexpr std::size_t kRowsProbed = 16;
constexpr double kHalfStep = 0.5;
constexpr std::int32_t kRecommended = 77;

bool SameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameRows(const std::vector<ChartRow>& a, const std::vector<ChartRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameNumber(a[i].Low, b[i].Low) || !SameNumber(a[i].High, b[i].High) ||
            !SameNumber(a[i].Points, b[i].Points)) {
            return false;
        }
    }
    return true;
}

// Results on and around every row's bounds, and a few far off.
std::vector<double> ProbeValues(const std::vector<ChartRow>& rows) {
    std::vector<double> values{0, -1, 1e300, -1e300, std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0; i < rows.size() && i < kRowsProbed; ++i) {
        for (const double bound : {rows[i].Low, rows[i].High}) {
            values.insert(values.end(), {bound, bound - kHalfStep, bound + kHalfStep});
        }
    }
    return values;
}

// Points come from a row, rounded; or they are 0 (below the first row) or -1 (no row decided).
bool IsChartAnswer(const std::vector<ChartRow>& rows, std::int32_t points) {
    if (points == 0 || points == -1) return true;
    return std::any_of(rows.begin(), rows.end(),
                       [&](const ChartRow& row) { return RoundToInt32(row.Points) == points; });
}

bool SameView(const std::optional<ChartView>& read, const ChartView& rendered) {
    return read && read->ChartTable == rendered.ChartTable && read->RecommendedCaption == rendered.RecommendedCaption;
}

bool SameList(const std::optional<ChartList>& a, const std::optional<ChartList>& b) {
    if (!a || !b) return !a && !b;
    return a->CreatedBy == b->CreatedBy && a->DesignedFor == b->DesignedFor && a->Revision == b->Revision &&
           a->MinimumPoints == b->MinimumPoints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const auto kind = static_cast<TestKind>(size % kTestKindCount);
    const auto gender = static_cast<Gender>(size / kTestKindCount % 2);
    const std::string workspace = platform::WithTrailingSeparator(fuzz::FreshCaseFolder().string());
    fuzz::WriteBytes(ChartFilePath(workspace, kind, gender), bytes);
    fuzz::WriteBytes(workspace + kChartListName, bytes);

    const Chart chart = ParseChart(bytes);
    const std::optional<Chart> read = ReadChart(ChartFilePath(workspace, kind, gender));
    Require(read && read->Title == chart.Title && read->Unit == chart.Unit && SameRows(read->Rows, chart.Rows) &&
                read->Damage.has_value() == chart.Damage.has_value(),
            "reading the chart file gives another chart than parsing its bytes");
    if (chart.Damage) DescribeDamage(*chart.Damage);

    for (const double value : ProbeValues(chart.Rows)) {
        const std::int32_t points = LookupPoints(chart.Rows, kind, value);
        Require(IsChartAnswer(chart.Rows, points), "a lookup gives points that no row of the chart holds");
        Require(LookupPoints(workspace, kind, gender, value) == points,
                "the lookup in the workspace differs from the lookup on the rows");
    }

    for (const char* separator : {".", ","}) {
        const ChartView rendered = RenderChart(chart, kind, kRecommended, separator);
        Require(SameView(ShowChart(workspace, kind, gender, kRecommended, separator), rendered),
                "ShowChart differs from rendering the chart's rows");
    }

    const std::optional<ChartList> list = ReadChartList(workspace);
    Require(SameList(list, ParseChartList(bytes)), "reading the chart list differs from parsing its bytes");
    Results results;
    results.CadetGender = gender;
    const std::optional<ScoreSummary> summary = EvaluateResults(workspace, results);
    Require(summary.has_value() == list.has_value(), "a verdict without a pass mark, or none with one");
    return 0;
}
