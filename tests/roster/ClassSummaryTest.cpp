/*
 * Tests the class summary that SummarizeClass builds from per-cadet score summaries: the class
 * size, the passes, the mean points of each of the five tests and each cadet's total. They also
 * test the "Passed" line and the histogram that are read from that summary. Scored cadets come
 * from charts::SummarizeScores, either with five points given outright or through ClassOfTotals,
 * which spreads a wanted total over the five tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roster/ClassSummary.h"

namespace roster {
namespace {

// Splits each total into four equal parts, truncated by integer division, and a fifth that takes
// the remainder, so the five always sum to the total: 599 gives 119 four times and 123, and -5
// gives -1 five times.
ClassSummary ClassOfTotals(const std::vector<std::int64_t>& totals, std::int32_t passMark) {
    std::vector<charts::ScoreSummary> scores;
    for (const std::int64_t total : totals) {
        const std::int32_t each = static_cast<std::int32_t>(total / 5);
        scores.push_back(
            charts::SummarizeScores({each, each, each, each, static_cast<std::int32_t>(total - 4 * each)}, passMark));
    }
    return SummarizeClass(scores, passMark);
}

TEST(SummarizeClass, CountsPassesAndAveragesEachTest) {
    const std::vector<charts::ScoreSummary> scores = {charts::SummarizeScores({100, 120, 80, 100, 100}, 500),
                                                      charts::SummarizeScores({0, 20, 40, 60, 80}, 500),
                                                      charts::SummarizeScores({110, 100, 100, 100, 90}, 500)};
    // The first and third cadets total exactly 500, so a total equal to the pass mark passes; each
    // mean is over all three cadets, as (120 + 20 + 100) / 3 = 80.
    const ClassSummary summary = SummarizeClass(scores, 500);
    EXPECT_EQ(summary.ClassSize, 3);
    EXPECT_EQ(summary.Passed, 2);
    EXPECT_EQ(summary.PassMark, 500);
    EXPECT_EQ(summary.MeanPoints, (std::array<double, 5>{70, 80, 220.0 / 3, 260.0 / 3, 90}));
    EXPECT_EQ(summary.Totals, (std::vector<std::int64_t>{500, 200, 500}));

    // With no cadets every mean stays zero and the line carries no share.
    const ClassSummary empty = SummarizeClass({}, 500);
    EXPECT_EQ(empty.MeanPoints, (std::array<double, 5>{}));
    EXPECT_EQ(PassedLine(empty), "Passed: 0 of 0");
}

TEST(SummarizeClass, CadetsNotScoredCountInTheClassButNotInTheMeans) {
    const std::vector<charts::ScoreSummary> scores = {charts::SummarizeScores({100, 120, 80, 100, 100}, 500),
                                                      charts::SummarizeScores({0, 20, 40, 60, 80}, 500)};
    // The third argument adds two cadets without scores: they raise ClassSize to 4 and the share's
    // denominator, but the means divide by the two scored cadets only, as (100 + 0) / 2 = 50.
    const ClassSummary summary = SummarizeClass(scores, 500, 2);
    EXPECT_EQ(summary.ClassSize, 4);
    EXPECT_EQ(summary.Passed, 1);
    EXPECT_EQ(summary.MeanPoints, (std::array<double, 5>{50, 70, 60, 80, 90}));
    EXPECT_EQ(summary.Totals.size(), 2u) << "a cadet with no score has no total to plot";
    EXPECT_EQ(PassedLine(summary), "Passed: 1 of 4 (25%)");
}

TEST(PassedLine, ShareWithAtMostOneDecimal) {
    // 2 of 3 is 66.666...% and shows as 66.7, while a whole share such as 50 drops its decimal.
    const std::pair<std::vector<std::int64_t>, const char*> cases[] = {{{500, 100, 600}, "Passed: 2 of 3 (66.7%)"},
                                                                       {{500, 100}, "Passed: 1 of 2 (50%)"},
                                                                       {{0}, "Passed: 0 of 1 (0%)"},
                                                                       {{600, 700, 800, 900}, "Passed: 4 of 4 (100%)"}};
    for (const auto& [totals, line] : cases) EXPECT_EQ(PassedLine(ClassOfTotals(totals, 500)), line);
    // The share is written with the caller's decimal separator, as the means beside it are.
    EXPECT_EQ(PassedLine(ClassOfTotals({500, 100, 600}, 500), ","), "Passed: 2 of 3 (66,7%)");
    EXPECT_EQ(PassedLine(ClassOfTotals({500, 100}, 500), ","), "Passed: 1 of 2 (50%)");
}

// Bins as "LOW-HIGH:COUNT".
std::vector<std::string> Bins(const std::vector<HistogramBin>& bins) {
    std::vector<std::string> out;
    for (const HistogramBin& bin : bins)
        out.push_back(std::to_string(bin.Low) + "-" + std::to_string(bin.High) + ":" + std::to_string(bin.Count));
    return out;
}

// A total falls in the bin whose Low it reaches and whose High it stays below, as 100 lands in
// 100-200 and 599 in 500-600. No case gives more bins than maxBins, and the bins reach the pass
// mark even with no total near it.
TEST(HistogramOfTotals, RoundBinsWithThePassMarkOnAnEdge) {
    const std::tuple<std::vector<std::int64_t>, std::int32_t, int, std::vector<std::string>> cases[] = {
        {{0, 99, 100, 250, 500, 599},
         500,
         6,
         {"0-100:2", "100-200:1", "200-300:1", "300-400:0", "400-500:0", "500-600:2"}},
        {{450, 620},
         500,
         12,
         {"0-100:0", "100-200:0", "200-300:0", "300-400:0", "400-500:1", "500-600:0", "600-700:1"}},
        {{}, 500, 3, {"0-500:0", "500-1000:0"}},  // an empty class still shows the pass mark
        {{-5, 3}, 7, 12, {"-5--3:1", "-3--1:0", "-1-1:0", "1-3:0", "3-5:1", "5-7:0", "7-9:0"}},  // totals below 0
    };
    for (const auto& [totals, passMark, maxBins, bins] : cases)
        EXPECT_EQ(Bins(HistogramOfTotals(ClassOfTotals(totals, passMark), maxBins)), bins);
}

}  // namespace
}  // namespace roster
