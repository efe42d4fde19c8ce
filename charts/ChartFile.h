#pragma once

// Reading chart files and the chart list.
//
// A chart file is two heading lines (title, unit) followed by numeric fields, three to a row
// (Low, High, Points), whatever the line breaks. A field ends at a comma or a line end; blanks
// before it are skipped. The rows end at the end of the file, or earlier at the first damage:
// a field that is not a number (a blank line included), an incomplete last row, or points that
// do not fit a 32-bit whole number. Every reader uses the rows before the damage only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace charts {

struct ChartRow {
    double Low = 0;
    double High = 0;
    double Points = 0;

    bool operator==(const ChartRow&) const = default;
};

// The four row forms, told apart in this order: Low = High; High = -1; Low = 0; otherwise.
enum class RowForm { SingleValue, OpenTop, OpenBottom, Range };
RowForm FormOf(const ChartRow& row);
inline bool IsOpenTop(const ChartRow& row) {
    return row.High == -1;
}

// Where and why a chart's rows ended before the end of its file.
struct ChartDamage {
    enum class Kind { NotANumber, BlankLine, IncompleteRow, PointsOutOfRange };
    Kind What = Kind::NotANumber;
    int Row = 0;        // 1-based number of the row that could not be read
    int Line = 0;       // 1-based line of the file where the damage was found
    std::string Field;  // the offending field's text (empty for a blank line or a missing field)
};

// Says what the damage is, in words for a person checking a chart ("field \"x\" is not a number").
std::string DescribeDamage(const ChartDamage& damage);

struct Chart {
    std::string Title;  // line 1 as stored, in program text
    std::string Unit;   // line 2 as stored, in program text (not yet cut to 13 characters)
    std::vector<ChartRow> Rows;
    std::optional<ChartDamage> Damage;  // set when the rows ended before the end of the file
};

// The chart held in a file's bytes (heading lines in the charts' 8-bit code page).
Chart ParseChart(std::string_view bytes);

// The chart in the file at the path; nothing when the file cannot be opened.
std::optional<Chart> ReadChart(const std::string& path);

// The content of "charts.lst".
struct ChartList {
    std::string CreatedBy;
    std::string DesignedFor;
    std::string Revision;
    std::int32_t MinimumPoints = 0;
};

inline constexpr char kChartListName[] = "charts.lst";

// The chart list held in a file's bytes; nothing when it has fewer than four lines or its fourth
// line's first field is not a number that rounds to a 32-bit whole number (no pass mark).
std::optional<ChartList> ParseChartList(std::string_view bytes);

// Reads the chart list from the chart workspace (with its trailing separator); nothing when it
// cannot be opened or holds no pass mark.
std::optional<ChartList> ReadChartList(const std::string& workspace);

// The whole file as bytes; nothing when it cannot be opened for reading.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace charts
