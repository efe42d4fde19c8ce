/*
 * Tests how results become points and a verdict. LookupPoints picks a row of a chart held in
 * memory, with one rule for count kinds and another for the run, and it also reads a gender's
 * chart file from a workspace folder. SummarizeScores judges five tests' points against a pass
 * mark. EvaluateResults joins both, taking the pass mark from the chart list file. Fixture files
 * are written into a ScratchFolder as CRLF lines: a title, a unit, then rows of Low,High,Points,
 * where a High of -1 marks the open top.
 */
#include <gtest/gtest.h>

#include "charts/Scoring.h"
#include "tests/charts/ChartFixtures.h"

namespace charts {
namespace {

using charts_test::ScratchFolder;
using charts_test::WriteFile;

// A count chart in the order the lookup relies on: ascending Low, open top last.
const std::vector<ChartRow> kCountRows = {{0, 9, 0}, {10, 14, 20}, {15, 19, 40}, {20, 20, 50}, {21, -1, 60}};
// A run chart: ascending High, fastest first, open top last.
const std::vector<ChartRow> kRunRows = {{0, 95, 200}, {96, 100, 180}, {101, 105, 160}, {106, -1, 10}};

struct LookupCase {
    double Value;
    std::int32_t Points;
};

TEST(LookupPoints, CountKindsTakeTheLastRowWhoseLowIsNotAbove) {
    // A value below the first Low still takes the first row, and one past a closed row's High, as
    // 14.9, keeps that row until the next Low is reached.
    const LookupCase cases[] = {
        {-1, 0},                             // below the first Low
        {0, 0},                              // equal to the first Low
        {10, 20},                            // equal to a Low
        {14.9, 20}, {16, 40},   {20.5, 50},  // between two Lows, fractions placed alike
        {21, 60},   {1000, 60},              // the open-top row and beyond
    };
    // All four count kinds share one rule, so each case runs against each kind.
    for (const TestKind kind : {TestKind::SitUps, TestKind::PullUps, TestKind::PushUps, TestKind::LongJump})
        for (const LookupCase& c : cases)
            EXPECT_EQ(LookupPoints(kCountRows, kind, c.Value), c.Points) << int(kind) << " " << c.Value;
}

TEST(LookupPoints, RunTakesTheFirstRowWhoseHighIsNotBelow) {
    // A value just over a High falls to the next row: 105.01 passes 105 and takes the open-top
    // row's 10 points.
    const LookupCase cases[] = {
        {95, 200},                                                     // equal to a High
        {0, 200},                                                      // an empty entry
        {-5, 200},                                                     // negative
        {95.5, 180}, {100, 180}, {104, 160}, {105.01, 10}, {500, 10},  // slower than every row: the open-top row
    };
    for (const LookupCase& c : cases) EXPECT_EQ(LookupPoints(kRunRows, TestKind::Run, c.Value), c.Points) << c.Value;
}

TEST(LookupPoints, MinusOneWhenNoRowDecides) {
    const std::vector<ChartRow> noOpenTop = {{0, 9, 0}, {10, 14, 20}};
    EXPECT_EQ(LookupPoints(noOpenTop, TestKind::SitUps, 9), 0);
    // The last row decides only as an open top: 10 reaches the closed row {10,14,20} and still
    // gets -1.
    EXPECT_EQ(LookupPoints(noOpenTop, TestKind::SitUps, 10), -1);
    EXPECT_EQ(LookupPoints(noOpenTop, TestKind::Run, 14), 20);
    // 15 is slower than the last High of 14, and no open-top row follows.
    EXPECT_EQ(LookupPoints(noOpenTop, TestKind::Run, 15), -1);
    EXPECT_EQ(LookupPoints({}, TestKind::SitUps, 0), -1);
    // Kinds outside the enumeration's range give -1 and read no row.
    EXPECT_EQ(LookupPoints(kCountRows, TestKind(5), 10), -1);
    EXPECT_EQ(LookupPoints(kCountRows, TestKind(-1), 10), -1);
}

TEST(LookupPoints, FractionalPointsRoundHalfToEven) {
    // The points column may hold fractions: 7.5 rounds to 8, 8.5 rounds to 8 (half to even) and
    // 8.6 rounds to 9.
    const std::vector<ChartRow> rows = {{1, 1, 7.5}, {2, 2, 8.5}, {3, -1, 8.6}};
    EXPECT_EQ(LookupPoints(rows, TestKind::SitUps, 1), 8);
    EXPECT_EQ(LookupPoints(rows, TestKind::SitUps, 2), 8);
    EXPECT_EQ(LookupPoints(rows, TestKind::SitUps, 3), 9);
}

TEST(LookupPoints, ReadsTheChartOfTheGenderFromTheWorkspace) {
    ScratchFolder ws;
    // Chart files are named by kind and by an m or f suffix.
    WriteFile(ws.Path() / "pullups_m.dat", "Pull-Ups\r\nReps\r\n0,-1,11\r\n");
    WriteFile(ws.Path() / "pullups_f.dat", "Hang\r\nSeconds\r\n0,-1,22\r\n");
    // Damaged in its third row: the rows before the damage still decide, later results get -1.
    WriteFile(ws.Path() / "situps_m.dat", "Sit-Ups\r\nReps\r\n0,9,5\r\n10,14,9\r\n20,x,30\r\n25,-1,40\r\n");
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::PullUps, Gender::Male, 3), 11);
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::PullUps, Gender::Female, 3), 22);
    // A gender value outside the enumeration reads the women's chart.
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::PullUps, Gender(7), 3), 22);
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::SitUps, Gender::Male, 5), 5);
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::SitUps, Gender::Male, 12), -1);
    EXPECT_EQ(LookupPoints(ws.Folder(), TestKind::PushUps, Gender::Male, 3), -1);  // no such file
}

// Share is MinimumPoints over the five tests, unrounded. Distance is MinimumPoints minus Total and
// goes negative when the total passes. Below flags each test whose points lie under the share.
struct SummaryCase {
    std::array<std::int32_t, kTestKindCount> Points;
    std::int32_t MinimumPoints;
    double Share;
    std::int64_t Total;
    bool Passed;
    std::int64_t Distance;
    std::array<bool, kTestKindCount> Below;
};

TEST(SummarizeScores, JudgesTheTotalAgainstThePassMark) {
    // The last case counts a -1 into the total as it stands: 150+150+101+101-1 gives 501, a pass
    // by one, with the undecided test still flagged below the share.
    const SummaryCase cases[] = {
        {{100, 100, 100, 100, 100}, 500, 100, 500, true, 0, {}},  // equal to the mark passes
        {{100, 100, 100, 100, 99}, 500, 100, 499, false, 1, {false, false, false, false, true}},
        {{100, 100, 100, 100, 100}, 502, 100.4, 500, false, 2, {true, true, true, true, true}},
        {{150, 150, 101, 101, -1}, 500, 100, 501, true, -1, {false, false, false, false, true}},
    };
    for (const SummaryCase& c : cases) {
        const ScoreSummary summary = SummarizeScores(c.Points, c.MinimumPoints);
        EXPECT_EQ(summary.TestPoints, c.Points);
        EXPECT_EQ(summary.MinimumPoints, c.MinimumPoints);
        EXPECT_DOUBLE_EQ(summary.PerTestShare, c.Share);
        EXPECT_EQ(summary.Total, c.Total);
        EXPECT_EQ(summary.Passed, c.Passed);
        EXPECT_EQ(summary.Distance, c.Distance);
        EXPECT_EQ(summary.BelowShare, c.Below);
    }
}

TEST(SummarizeScores, TotalDoesNotOverflowWithTheLargestPoints) {
    const std::int32_t most = 2147483647;
    // Five times 2147483647 is 10737418235, past any int32, so Total has to be 64-bit.
    const ScoreSummary summary = SummarizeScores({most, most, most, most, most}, 500);
    EXPECT_EQ(summary.Total, 5 * std::int64_t{most});
    EXPECT_TRUE(summary.Passed);
}

// A workspace whose charts give as many points as the result for every test but the run,
// which gives 200 minus the time; the women's charts give one point more.
class EvaluateResultsTest : public ::testing::Test {
  protected:
    // Writes a chart for every kind and both genders, then a pass mark of 500.
    void SetUp() override {
        for (int kind = 0; kind < kTestKindCount; ++kind)
            for (const Gender gender : {Gender::Male, Gender::Female})
                WriteChart(TestKind(kind), gender, gender == Gender::Female ? 1 : 0);
        WritePassMark("500");
    }

    // Each value from 0 to 200 gets its own one-value row, and 201 opens the top. A run of 100
    // therefore scores 200-100 = 100, the same as 100 on the other tests.
    void WriteChart(TestKind kind, Gender gender, int bonus) {
        std::string text = "Chart\r\nUnit\r\n";
        for (int value = 0; value <= 200; ++value) {
            const int points = (kind == TestKind::Run ? 200 - value : value) + bonus;
            text += std::to_string(value) + "," + std::to_string(value) + "," + std::to_string(points) + "\r\n";
        }
        text += "201,-1," + std::to_string(kind == TestKind::Run ? 0 : 201) + "\r\n";
        WriteFile(ws_.Path() / ChartFileName(kind, gender), text);
    }

    // The pass mark is read from the list file's fourth line, and the first three lines only fill
    // their places.
    void WritePassMark(const std::string& line4) {
        WriteFile(ws_.Path() / kChartListName, "Made by\r\nFor\r\nRev\r\n" + line4 + "\r\n");
    }

    // Sit-ups come first, so TestPoints[0] and BelowShare[0] follow the value passed here; every
    // other test scores 100.
    static Results Entered(double situps, Gender gender = Gender::Male) {
        return Results{{situps, 100, 100, 100, 100}, gender};
    }

    ScratchFolder ws_;
};

TEST_F(EvaluateResultsTest, ScoresEveryTestAndJudgesTheTotal) {
    // 5 × 100 = 500 meets the mark exactly: a pass at distance 0.
    const auto passed = EvaluateResults(ws_.Folder(), Entered(100));
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->TestPoints, (std::array<std::int32_t, 5>{100, 100, 100, 100, 100}));
    EXPECT_EQ(passed->Total, 500);
    EXPECT_TRUE(passed->Passed);
    EXPECT_EQ(passed->Distance, 0);
    EXPECT_EQ(passed->BelowShare, (std::array<bool, 5>{}));

    const auto failed = EvaluateResults(ws_.Folder(), Entered(99));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Total, 499);
    EXPECT_FALSE(failed->Passed);
    EXPECT_EQ(failed->Distance, 1);

    // Each women's chart adds one point, so the same entries make 505.
    const auto women = EvaluateResults(ws_.Folder(), Entered(100, Gender::Female));
    ASSERT_TRUE(women);
    EXPECT_EQ(women->Total, 505);
}

TEST_F(EvaluateResultsTest, ShareOfAnUnevenPassMarkIsNotRounded) {
    // A mark of 502 gives a share of 100.4, which the sit-ups' 100 falls below.
    WritePassMark("502");
    const auto summary = EvaluateResults(ws_.Folder(), Entered(100));
    ASSERT_TRUE(summary);
    EXPECT_DOUBLE_EQ(summary->PerTestShare, 100.4);
    EXPECT_TRUE(summary->BelowShare[0]);
    EXPECT_FALSE(summary->Passed);
    EXPECT_EQ(summary->Distance, 2);
}

TEST_F(EvaluateResultsTest, UndecidedTestCountsMinusOne) {
    // The men's push-up chart ends in the closed row {50,50,50}, so an entry of 100 gets -1. The
    // total becomes 4 × 100 - 1 = 399.
    WriteFile(ws_.Path() / "pushups_m.dat", "No open top\r\nReps\r\n0,0,0\r\n50,50,50\r\n");
    const auto summary = EvaluateResults(ws_.Folder(), Entered(100));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->TestPoints[2], -1);
    EXPECT_EQ(summary->Total, 399);
}

TEST_F(EvaluateResultsTest, NoVerdictWithoutAPassMark) {
    // Both an empty fourth line and a missing list file leave no result at all.
    WritePassMark("");
    EXPECT_FALSE(EvaluateResults(ws_.Folder(), Entered(100)));
    std::filesystem::remove(ws_.Path() / kChartListName);
    EXPECT_FALSE(EvaluateResults(ws_.Folder(), Entered(100)));
}

}  // namespace
}  // namespace charts
