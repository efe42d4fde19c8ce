/*
 * Turns a Chart into a fixed-pitch text table and its recommended-result caption in one pass over
 * the rows. RenderChart writes the title and a heading with the unit cut to kUnitWidth characters,
 * then one line per row with non-zero points: the padded result column, then the points. The same
 * walk picks the caption's number. ShowChart reads the chart file of a kind and gender and hands
 * it on.
 */
#include "charts/ChartTable.h"

#include <algorithm>

#include "charts/NumberText.h"

namespace charts {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kPointsHeading[] = "Points";
constexpr char kCaptionPattern[] = "Recommended UNITS For TEST: ";
constexpr char kUnitsPlaceholder[] = "UNITS";
constexpr char kTestPlaceholder[] = "TEST";
constexpr char kOpenTopSuffix[] = " & up";
constexpr char kOpenBottomSuffix[] = " & lower";
constexpr char kRangeDash[] = "-";
// A result wider than its column still keeps one space before the points.
constexpr int kOverflowGap = 1;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes, of program text (UTF-8), so that columns line up whatever the separator.
int CharacterCount(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// Stops at the lead byte after the first count characters, so a kept character keeps all its
// bytes; count 2 of "abc" gives "ab", a shorter text comes back whole.
std::string FirstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size(); ++end) {
        if (!IsContinuationByte(text[end]) && taken++ == count) break;
    }
    return text.substr(0, end);
}

std::string PaddedTo(std::string text, int width) {
    const int spaces = width - CharacterCount(text);
    // "10 & up" (7 characters) gets 8 spaces to reach 15; a text of 17 characters gets one.
    text.append(static_cast<std::size_t>(spaces >= 0 ? spaces : kOverflowGap), ' ');
    return text;
}

std::string ResultColumn(const ChartRow& row, std::string_view separator) {
    const std::string low = NumberText(row.Low, separator);
    const std::string high = NumberText(row.High, separator);
    switch (FormOf(row)) {
        case RowForm::SingleValue:
            return PaddedTo(low, kResultColumnWidth);
        case RowForm::OpenTop:
            return PaddedTo(low + kOpenTopSuffix, kResultColumnWidth);
        case RowForm::OpenBottom:
            // An open-bottom row's Low is 0, so its High is shown: High 5 gives "5 & lower".
            return PaddedTo(high + kOpenBottomSuffix, kResultColumnWidth);
        case RowForm::Range:
            return PaddedTo(low + kRangeDash + high, kResultColumnWidth);
    }
    return PaddedTo(low, kResultColumnWidth);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement containing the placeholder is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The unit goes in first, so a unit that contains the test placeholder gets the title too.
std::string Caption(const std::string& unit, TestKind kind, const std::string& number) {
    std::string caption = kCaptionPattern;
    ReplaceAll(caption, kUnitsPlaceholder, unit);
    ReplaceAll(caption, kTestPlaceholder, KindTitle(kind));
    return caption + number;
}

}  // namespace

ChartView RenderChart(const Chart& chart, TestKind kind, std::int32_t recommended, std::string_view decimalSeparator) {
    const std::string unit = FirstCharacters(chart.Unit, kUnitWidth);
    ChartView view;
    view.ChartTable = chart.Title + kLineEnd + PaddedTo(unit, kResultColumnWidth) + kPointsHeading + kLineEnd;

    // Stays 0 when the first row already qualifies, so a run caption can read 0.
    double previousLow = 0;
    bool captionFound = false;
    for (const ChartRow& row : chart.Rows) {
        // Zero-point rows stay out of the table but still count for the caption and previousLow.
        if (row.Points != 0)
            view.ChartTable +=
                ResultColumn(row, decimalSeparator) + NumberText(row.Points, decimalSeparator) + kLineEnd;
        if (!captionFound) {
            // The run's recommended time is the last one before the points drop below the mark.
            const bool qualifies = SmallerIsBetter(kind) ? row.Points < recommended : row.Points >= recommended;
            if (qualifies) {
                // Run: rows Low 10 at 50 points and Low 11 at 40, mark 45: the second row
                // qualifies and the caption shows 10. Other kinds take the Low of the first row at
                // or above the mark.
                const double number = SmallerIsBetter(kind) ? previousLow : row.Low;
                view.RecommendedCaption = Caption(unit, kind, NumberText(number, decimalSeparator));
                captionFound = true;
            }
        }
        previousLow = row.Low;
    }
    if (!captionFound) {
        // No qualifying row: the last row's Low, or no number for an empty chart.
        const std::string lastLow = chart.Rows.empty() ? "" : NumberText(chart.Rows.back().Low, decimalSeparator);
        view.RecommendedCaption = Caption(unit, kind, lastLow);
    }
    return view;
}

std::optional<ChartView> ShowChart(const std::string& workspace, TestKind kind, Gender gender, std::int32_t recommended,
                                   std::string_view decimalSeparator) {
    if (!IsTestKind(kind)) return std::nullopt;
    const std::optional<Chart> chart = ReadChart(ChartFilePath(workspace, kind, gender));
    if (!chart) return std::nullopt;
    return RenderChart(*chart, kind, recommended, decimalSeparator);
}

}  // namespace charts
