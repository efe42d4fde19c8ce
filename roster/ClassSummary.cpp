/*
 * Reduces a class's scores to a ClassSummary, then writes its pass line and bins its totals for a
 * histogram. SummarizeClass fills the summary that PassedLine and HistogramOfTotals both read.
 * RoundBinWidth and HistogramOfTotals compute the first edge with the same pass-mark-aligned
 * formula, so the bins that get counted are the ones the width was chosen for.
 */
#include "roster/ClassSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace roster {
namespace {

// The floor of value / width for a width above 0, also for a value below 0.
std::int64_t FloorDivide(std::int64_t value, std::int64_t width) {
    const std::int64_t quotient = value / width;
    // Division truncates toward zero, so a negative value needs one step down: -7 / 5 gives -1,
    // and -5 > -7 makes it -2.
    return quotient * width > value ? quotient - 1 : quotient;
}

// The smallest round width whose bins, aligned to the pass mark, cover low to high in maxBins.
std::int64_t RoundBinWidth(std::int64_t low, std::int64_t high, std::int64_t passMark, int maxBins) {
    // Widths rise 1, 2, 5, 10, 20, 50 and so on. With low 0, high 250, pass mark 60 and 12 bins,
    // width 10 needs 26 bins and 20 needs 13, while 50 starts at -40 and needs 6.
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t step : {1, 2, 5}) {
            const std::int64_t width = step * power;
            const std::int64_t first = passMark + FloorDivide(low - passMark, width) * width;
            if ((high - first) / width + 1 <= maxBins) return width;
        }
    }
}

}  // namespace

ClassSummary SummarizeClass(const std::vector<charts::ScoreSummary>& scores, std::int32_t passMark, int notScored) {
    ClassSummary summary;
    summary.ClassSize = static_cast<int>(scores.size()) + notScored;
    summary.PassMark = passMark;
    std::array<double, charts::kTestKindCount> sums{};
    for (const charts::ScoreSummary& score : scores) {
        if (score.Passed) ++summary.Passed;
        for (int kind = 0; kind < charts::kTestKindCount; ++kind) sums[kind] += score.TestPoints[kind];
        summary.Totals.push_back(score.Total);
    }
    // Means divide by the scored cadets only; with none scored they stay 0.
    if (!scores.empty())
        for (int kind = 0; kind < charts::kTestKindCount; ++kind) summary.MeanPoints[kind] = sums[kind] / scores.size();
    return summary;
}

std::string PassedLine(const ClassSummary& summary, std::string_view decimalSeparator) {
    std::string line = "Passed: " + std::to_string(summary.Passed) + " of " + std::to_string(summary.ClassSize);
    // An empty class has no share, and returning here avoids dividing by zero.
    if (summary.ClassSize == 0) return line;
    char share[32];
    std::snprintf(share, sizeof share, "%.1f", 100.0 * summary.Passed / summary.ClassSize);
    std::string percent = share;
    // 2 of 4 prints "50.0", which is shortened to "50".
    if (percent.ends_with(".0")) percent.resize(percent.size() - 2);
    if (const std::size_t point = percent.find('.'); point != std::string::npos)
        percent.replace(point, 1, decimalSeparator);
    return line + " (" + percent + "%)";
}

std::vector<HistogramBin> HistogramOfTotals(const ClassSummary& summary, int maxBins) {
    const std::int64_t passMark = summary.PassMark;
    std::int64_t low = std::min<std::int64_t>(0, passMark);
    std::int64_t high = passMark;
    for (const std::int64_t total : summary.Totals) {
        low = std::min(low, total);
        high = std::max(high, total);
    }
    // The bin count in RoundBinWidth is never below one, so a limit of 0 would never be met;
    // raising the limit to 1 lets the search end.
    const std::int64_t width = RoundBinWidth(low, high, passMark, std::max(maxBins, 1));
    const std::int64_t first = passMark + FloorDivide(low - passMark, width) * width;
    std::vector<HistogramBin> bins;
    for (std::int64_t edge = first; edge <= high; edge += width) bins.push_back({edge, edge + width, 0});
    // Every total lies between first and high, so its index always lands in one of the bins built
    // above.
    for (const std::int64_t total : summary.Totals) ++bins[(total - first) / width].Count;
    return bins;
}

}  // namespace roster
