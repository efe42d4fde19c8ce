#pragma once

// Test dates as the class book keeps them (YYYY-MM-DD, calendar days without a time of day) and the rule of when a
// pass runs out: a pass is good for a number of calendar months.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace classbook {

using Date = std::chrono::year_month_day;

// "2026-03-09": four digits of year, two of month, two of day, a real calendar day from year 1000 to 9999 (so that
// the text sorts as the days do); nothing otherwise.
std::optional<Date> ParseDate(std::string_view text);

// The day as YYYY-MM-DD.
std::string DateText(Date date);

// The last day a pass of that day is good on: the same day of the month, `months` calendar months later; where that
// month is too short for the day (a pass on 31 August, six months on), the last day of that month. A pass on
// 29 February is good through 29 August of the same year, and twelve months on through 28 February.
Date PassGoodThrough(Date passed, int months);

// Due on `today`: never passed, or today is after the last day the last pass is good on.
bool IsDue(const std::optional<Date>& lastPassed, Date today, int months);

}  // namespace classbook
