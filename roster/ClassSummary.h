#pragma once

// A scored class in a few figures, as the class sheet's summary and the class report show them:
// the class size, how many passed, the mean points of each test, and the totals binned for a
// histogram with the pass mark on a bin's edge.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charts/Scoring.h"
#include "charts/TestKind.h"

namespace roster {

struct ClassSummary {
    int ClassSize = 0;  // every cadet of the class, those not scored included
    int Passed = 0;
    std::int32_t PassMark = 0;
    std::array<double, charts::kTestKindCount> MeanPoints{};  // of the scored cadets; 0 when none is
    std::vector<std::int64_t> Totals;                         // one a scored cadet, in the order given
};

// The summary of the scored cadets against the pass mark, in a class that also holds notScored cadets who have no
// score yet (counted in the class size; none of them has passed).
ClassSummary SummarizeClass(const std::vector<charts::ScoreSummary>& scores, std::int32_t passMark, int notScored = 0);

// "Passed: N of M (P%)", the share with at most one decimal written with the caller's decimal separator
// ("Passed: 2 of 3 (66.7%)", "(66,7%)" with a comma); "Passed: 0 of 0" for an empty class.
std::string PassedLine(const ClassSummary& summary, std::string_view decimalSeparator = ".");

// Totals from Low up to but not including High.
struct HistogramBin {
    std::int64_t Low = 0;
    std::int64_t High = 0;
    int Count = 0;
};

// The totals in bins of one round width (1, 2 or 5 times a power of ten) chosen so that at most
// maxBins bins cover every total and the pass mark, which always falls on a bin's low edge; at
// least one bin. The first bin holds 0 or the lowest total, whichever is lower.
std::vector<HistogramBin> HistogramOfTotals(const ClassSummary& summary, int maxBins = 12);

}  // namespace roster
