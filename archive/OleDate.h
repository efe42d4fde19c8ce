#pragma once

// Date-times as OLE Automation dates: days since 30 December 1899 00:00, the fraction being the time of day.

#include <chrono>
#include <optional>

namespace stowbox {

struct OleDate {
    double Days = 0.0;
    friend bool operator==(const OleDate&, const OleDate&) = default;
};

// The years an OLE date can name.
inline constexpr int kFirstOleYear = 100;
inline constexpr int kLastOleYear = 9999;

// The civil date-time of an OLE date, taken to the nearest second; nothing when it lies outside the years
// kFirstOleYear to kLastOleYear. For a negative date the fraction counts, in absolute value, as the time of day
// on the day before the date's whole part (−1.25 is 29 December 1899 06:00).
std::optional<std::chrono::local_seconds> ToLocalSeconds(OleDate date);

// The OLE date of a civil date-time.
OleDate FromLocalSeconds(std::chrono::local_seconds time);

}  // namespace stowbox
