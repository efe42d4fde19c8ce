#pragma once

// Points lookup and pass evaluation.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/TestKind.h"

namespace charts {

// Points of a result on a chart's rows (walked from the top; the first row that decides ends the
// walk), rounded half to even; -1 when the kind is not 0 to 4 or no row decided.
// Kinds 0, 1, 2, 4: the points of the last row whose Low is not above the value, 0 below the first.
// Kind 3 (run): the points of the first row whose High is not below the time; the open-top row
// catches every slower time.
std::int32_t LookupPoints(const std::vector<ChartRow>& rows, TestKind kind, double value);

// The same, reading the chart of the kind and gender from the workspace (with its trailing
// separator); -1 without opening a file for a kind outside 0 to 4, and -1 when the chart cannot
// be opened.
std::int32_t LookupPoints(const std::string& workspace, TestKind kind, Gender gender, double value);

// One grading: a result per TestKind, in the charts' units, and the gender.
struct Results {
    std::array<double, kTestKindCount> Values{};
    Gender CadetGender = Gender::Male;
};

struct ScoreSummary {
    std::array<std::int32_t, kTestKindCount> TestPoints{};  // -1 where no row decided
    std::int32_t MinimumPoints = 0;
    double PerTestShare = 0;                        // MinimumPoints / 5, not rounded
    std::array<bool, kTestKindCount> BelowShare{};  // TestPoints below PerTestShare
    std::int64_t Total = 0;                         // sum of TestPoints, -1 values included
    bool Passed = false;                            // Total is at least MinimumPoints
    std::int64_t Distance = 0;                      // MinimumPoints minus Total
};

// Judges five tests' points against a pass mark.
ScoreSummary SummarizeScores(const std::array<std::int32_t, kTestKindCount>& testPoints, std::int32_t minimumPoints);

// Scores the results on the charts in the workspace (with its trailing separator) and judges the
// total against the chart list's pass mark; nothing when the chart list holds no pass mark (no
// verdict without one).
std::optional<ScoreSummary> EvaluateResults(const std::string& workspace, const Results& results);

}  // namespace charts
