/*
 * Loads the charts that score a roster. LoadChartArchive unpacks a chart archive into a private
 * folder, and Read takes from it the chart list and each gender's chart for every test. Score
 * looks each result up in the charts of the cadet's gender and sums the points against the pass
 * mark.
 */
#include "roster/ScoringCharts.h"

#include "roster/PrivateChartFolder.h"

namespace roster {

std::optional<ScoringCharts> ScoringCharts::Read(const std::string& workspace) {
    std::optional<charts::ChartList> list = charts::ReadChartList(workspace);
    // Only the chart list is required: a test chart that fails to read leaves its rows as they
    // were, and Score then looks that test up in those rows.
    if (!list) return std::nullopt;
    ScoringCharts set;
    set.list_ = std::move(*list);
    for (const charts::Gender gender : {charts::Gender::Male, charts::Gender::Female}) {
        for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
            std::optional<charts::Chart> chart =
                charts::ReadChart(charts::ChartFilePath(workspace, charts::TestKind(kind), gender));
            if (chart) set.rows_[static_cast<int>(gender)][kind] = std::move(chart->Rows);
        }
    }
    return set;
}

// Every value other than Male reads the women's charts.
const std::vector<charts::ChartRow>& ScoringCharts::RowsFor(charts::Gender gender, int kind) const {
    return rows_[gender == charts::Gender::Male ? 0 : 1][kind];
}

charts::ScoreSummary ScoringCharts::Score(const charts::Results& results) const {
    std::array<std::int32_t, charts::kTestKindCount> points{};
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        points[kind] =
            charts::LookupPoints(RowsFor(results.CadetGender, kind), charts::TestKind(kind), results.Values[kind]);
    return charts::SummarizeScores(points, PassMark());
}

std::variant<ScoringCharts, ChartLoadFailure> LoadChartArchive(const std::string& archivePath) {
    std::string folderProblem;
    const std::optional<PrivateChartFolder> folder = PrivateChartFolder::Create(folderProblem);
    // Each failure carries one kind of text: a folder that cannot be made gives only the problem
    // text, an archive that does not unpack gives its message, and a set that does not read gives
    // the corrupt-file message.
    if (!folder) return ChartLoadFailure{std::nullopt, folderProblem};
    if (const auto message = folder->UnpackChartSet(archivePath)) return ChartLoadFailure{*message, {}};
    std::optional<ScoringCharts> set = ScoringCharts::Read(folder->Workspace());
    if (!set) return ChartLoadFailure{charts::kCorruptFileMessage, {}};
    return std::move(*set);
}

}  // namespace roster
