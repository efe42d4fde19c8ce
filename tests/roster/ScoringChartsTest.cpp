/*
 * Checks that a chart archive loads into a ScoringCharts set that scores exactly as the charts
 * read from the unpacked folder, and that load failures come back as a ChartLoadFailure with the
 * expected message. The fixture copies the sample chart set into a scratch folder, each test packs
 * the archive it needs, and the temporary-folder variable points at a folder of the fixture, which
 * TearDown checks is empty after every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "charts/Scoring.h"
#include "roster/ScoringCharts.h"
#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"

namespace roster {
namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;

// The sample chart set packed into an archive, and TMPDIR pointed at a folder of the test's own,
// which must be empty again after every load.
class LoadChartArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override { charts_test::CopySampleChartSet(source_.Path()); }
    // TearDown runs after failing tests too, so a chart folder left behind on an error path is
    // also caught.
    void TearDown() override { EXPECT_TRUE(fs::is_empty(tmp_.Path())) << "the private chart folder was left behind"; }
    std::string Archive() const { return work_.Folder() + "charts.sbx"; }

    ScratchFolder source_;
    ScratchFolder work_;
    // Declared before the override so that the folder exists when the variable is pointed at it
    // and outlives the object that points there.
    ScratchFolder tmp_;
    // The private chart folder is made here, so that a test sees it go again on every path.
    test_support::ScopedEnvironment tmpOverride_{test_support::kTemporaryFolderVariable, tmp_.Path().string()};
};

TEST_F(LoadChartArchiveTest, ScoresAsFitmarkDoesFromItsWorkspace) {
    charts_test::PackArchive(Archive(), source_.Folder(), charts_test::ChartSetNames());
    auto loaded = LoadChartArchive(Archive());
    ASSERT_TRUE(std::holds_alternative<ScoringCharts>(loaded));
    const ScoringCharts& set = std::get<ScoringCharts>(loaded);
    EXPECT_EQ(set.PassMark(), 500);
    EXPECT_EQ(set.List().CreatedBy, "Sample charts invented for trying out Fitmark; not an official chart edition");

    // The four results go from strong to all zeros with a run of 1e9 seconds, an extreme that
    // still has to score the same both ways.
    const charts::Results cadets[] = {{{45, 30, 40, 135, 70}, charts::Gender::Female},
                                      {{50, 7, 40, 115.5, 80}, charts::Gender::Male},
                                      {{20, 0, 10, 180, 50}, charts::Gender::Male},
                                      {{0, 0, 0, 1e9, 0}, charts::Gender::Female}};
    for (const charts::Results& cadet : cadets) {
        // The expected summary comes from the charts read from the unpacked folder; the
        // dereference takes for granted that the sample set evaluates.
        const charts::ScoreSummary expected = *charts::EvaluateResults(source_.Folder(), cadet);
        const charts::ScoreSummary scored = set.Score(cadet);
        EXPECT_EQ(scored.TestPoints, expected.TestPoints);
        EXPECT_EQ(scored.Total, expected.Total);
        EXPECT_EQ(scored.Passed, expected.Passed);
        EXPECT_EQ(scored.Distance, expected.Distance);
    }
}

TEST_F(LoadChartArchiveTest, FailuresGiveFitmarksMessages) {
    // Nothing has been packed yet, so the archive file does not exist.
    auto loaded = LoadChartArchive(Archive());
    ASSERT_TRUE(std::holds_alternative<ChartLoadFailure>(loaded));
    EXPECT_STREQ(std::get<ChartLoadFailure>(loaded).Startup->Title, "Missing File");

    // Dropping the first name packs ten of the eleven charts: an archive that exists but lacks a
    // chart.
    std::vector<std::string> tenOfEleven = charts_test::ChartSetNames();
    tenOfEleven.erase(tenOfEleven.begin());
    charts_test::PackArchive(Archive(), source_.Folder(), tenOfEleven);
    loaded = LoadChartArchive(Archive());
    ASSERT_TRUE(std::holds_alternative<ChartLoadFailure>(loaded));
    EXPECT_STREQ(std::get<ChartLoadFailure>(loaded).Startup->Title, "Corrupt File");
}

TEST_F(LoadChartArchiveTest, NoPrivateFolderNoCharts) {
    charts_test::PackArchive(Archive(), source_.Folder(), charts_test::ChartSetNames());
    // Points the temporary folder at a path that does not exist, so the private chart folder
    // cannot be made.
    const test_support::ScopedEnvironment missing{test_support::kTemporaryFolderVariable, work_.Folder() + "missing"};
    const auto loaded = LoadChartArchive(Archive());
    ASSERT_TRUE(std::holds_alternative<ChartLoadFailure>(loaded));
    // Startup is empty for this failure; the reason is in FolderProblem instead.
    EXPECT_FALSE(std::get<ChartLoadFailure>(loaded).Startup);
    EXPECT_TRUE(std::get<ChartLoadFailure>(loaded).FolderProblem.starts_with("cannot create a temporary folder: "));
}

}  // namespace
}  // namespace roster
