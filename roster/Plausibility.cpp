/*
 * Gives each test's plausible bounds and guesses what an out-of-range or mistyped result meant.
 * PlausibleRangeOf picks a row of kPlausibleRanges by test kind and hang flag. GuessIntent splits
 * "WHOLE.PART" text with PointParts and reads it by test: minutes and seconds for the run, joined
 * digits for counts, feet and inches for the jump, or else centimetres turned into inches.
 */
#include "roster/Plausibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/NumberText.h"

namespace roster {
namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr int kInchesPerFoot = 12;
constexpr int kSecondsPerMinute = 60;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// "WHOLE.PART" cut at its point: both digits only, nothing when the text is not such a number.
std::optional<std::pair<std::string_view, std::string_view>> PointParts(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    const std::string_view whole = text.substr(0, point);
    const std::string_view part = text.substr(point + 1);
    // Each side may hold at most two digits, so "123.4" gives nothing and stoi of either part
    // cannot overflow.
    if (!AllDigits(whole) || !AllDigits(part) || whole.size() > 2 || part.size() > 2) return std::nullopt;
    return std::pair{whole, part};
}

}  // namespace

PlausibleRange PlausibleRangeOf(charts::TestKind kind, std::optional<charts::Gender> gender) {
    if (kind == charts::TestKind::PullUps && !gender) {
        // With the gender unknown, the pull-ups row is widened to the hang's top: 0 to 300, shown
        // as "300 seconds". Its Reason stays the pull-ups one.
        PlausibleRange widest = kPlausibleRanges[1];
        widest.High = std::max(kPlausibleRanges[1].High, kPlausibleRanges[2].High);
        widest.HighText = kPlausibleRanges[2].HighText;
        return widest;
    }
    const bool hang = kind == charts::TestKind::PullUps && gender == charts::Gender::Female;
    for (const PlausibleRange& range : kPlausibleRanges)
        if (range.Kind == kind && range.Hang == hang) return range;
    return kPlausibleRanges.front();
}

bool IsPlausible(const PlausibleRange& range, double value) {
    return value >= range.Low && value <= range.High;
}

std::optional<std::string> GuessIntent(charts::TestKind kind, std::string_view typed) {
    if (kind == charts::TestKind::Run) {
        // Minutes and seconds typed with a point: "2.06" for 2:06.
        const auto parts = PointParts(typed);
        // The part must be exactly two digits and below 60: "2.06" gives "2:06", while "2.6" and
        // "2.75" give nothing.
        if (!parts || parts->second.size() != 2 || std::stoi(std::string(parts->second)) >= kSecondsPerMinute)
            return std::nullopt;
        return std::string(parts->first) + ":" + std::string(parts->second);
    }
    if (kind != charts::TestKind::LongJump) {
        // A count typed with a stray point: "4.1" for 41.
        const auto parts = PointParts(typed);
        if (!parts) return std::nullopt;
        return std::string(parts->first) + std::string(parts->second);
    }
    // Feet and inches typed with a point: "6.7" for 6'7, "5.10" for 5'10.
    if (const auto parts = PointParts(typed)) {
        const int feet = std::stoi(std::string(parts->first));
        const int inches = std::stoi(std::string(parts->second));
        // Feet must be 1 to 11 and inches below 12 with no leading zero: "5.10" gives "5'10",
        // while "6.07", "5.12" and "0.5" give nothing.
        if (feet >= 1 && feet < kInchesPerFoot && inches < kInchesPerFoot && parts->second.front() != '0')
            return std::string(parts->first) + "'" + std::string(parts->second);
        return std::nullopt;
    }
    // Centimetres typed as inches: "200" for 78.7 inches.
    const std::optional<double> value = charts::ParseDecimal(typed);
    if (!value) return std::nullopt;
    const double inches = *value / kCentimetresPerInch;
    const PlausibleRange& range = PlausibleRangeOf(kind, charts::Gender::Male);
    // Only a value above the jump's top of 144 whose inches fall between 12 and 144 is taken.
    // "200" gives 78.74, written "78.7"; "400" gives about 157.5 and so nothing.
    if (*value <= range.High || !IsPlausible(range, inches)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::round(inches * 10) / 10);
    return std::string(text);
}

}  // namespace roster
