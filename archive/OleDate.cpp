#include "archive/OleDate.h"

#include <cmath>

namespace stowbox {

namespace {

using namespace std::chrono;

constexpr local_days kOleEpoch{year{1899} / December / 30};
constexpr double kSecondsPerDay = 86400.0;

// Whole days beyond which no date lies in the OLE years; keeps the conversion to integers in range.
constexpr double kFarthestDays = 3.0e6;

bool InOleYears(local_seconds time) {
    const year_month_day date{floor<days>(time)};
    return date.year() >= year{kFirstOleYear} && date.year() <= year{kLastOleYear};
}

}  // namespace

std::optional<local_seconds> ToLocalSeconds(OleDate date) {
    if (!std::isfinite(date.Days) || std::fabs(date.Days) > kFarthestDays) return std::nullopt;
    const double wholeDays = std::trunc(date.Days);
    const double timeOfDay = std::fabs(date.Days - wholeDays);
    const local_seconds time =
        kOleEpoch + days{static_cast<long>(wholeDays)} + seconds{std::llround(timeOfDay * kSecondsPerDay)};
    if (!InOleYears(time)) return std::nullopt;
    return time;
}

OleDate FromLocalSeconds(local_seconds time) {
    const local_days day = floor<days>(time);
    const double wholeDays = static_cast<double>((day - kOleEpoch).count());
    const double timeOfDay = static_cast<double>((time - day).count()) / kSecondsPerDay;
    // Before the epoch the time of day is subtracted: the fraction's absolute value is the time.
    return OleDate{wholeDays >= 0 ? wholeDays + timeOfDay : wholeDays - timeOfDay};
}

}  // namespace stowbox
