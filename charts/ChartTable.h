#pragma once

// A chart rendered as a fixed-pitch text table, with the recommended-result caption.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charts/ChartFile.h"
#include "charts/TestKind.h"

namespace charts {

struct ChartView {
    // Lines separated and ended by CR LF: the title line, the heading (unit cut to 13 characters,
    // "Points" from column 16), then one line per row with points other than 0.
    std::string ChartTable;
    // "Recommended UNITS For TEST: " with the unit and the test's title put in, and a number.
    std::string RecommendedCaption;
};

inline constexpr int kUnitWidth = 13;          // characters of the unit line that are used
inline constexpr int kResultColumnWidth = 15;  // the points begin in column 16

// Renders a chart already read, for a kind of 0 to 4; numbers in the general format with the given
// decimal separator.
ChartView RenderChart(const Chart& chart, TestKind kind, std::int32_t recommended, std::string_view decimalSeparator);

// Reads the chart of the kind and gender from the workspace (with its trailing separator) and
// renders it. Nothing for a kind outside 0 to 4 (no file is opened) or a chart that cannot be opened.
std::optional<ChartView> ShowChart(const std::string& workspace, TestKind kind, Gender gender, std::int32_t recommended,
                                   std::string_view decimalSeparator);

}  // namespace charts
