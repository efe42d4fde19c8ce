#include "classbook/BookDate.h"

#include <cstdio>

namespace classbook {
namespace {

constexpr int kFirstYear = 1000;
constexpr int kLastYear = 9999;

// The number of `digits` digits at `at`, or nothing when a character there is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<Date> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = Digits(text, 0, 4);
    const std::optional<int> month = Digits(text, 5, 2);
    const std::optional<int> day = Digits(text, 8, 2);
    if (!year || !month || !day || *year < kFirstYear || *year > kLastYear) return std::nullopt;
    const Date date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                    std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string DateText(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

Date PassGoodThrough(Date passed, int months) {
    // year_month_day + months keeps the day and may land on a day the month lacks (31 February); such a day is
    // pulled back to the month's last.
    const Date later = passed + std::chrono::months(months);
    if (later.ok()) return later;
    return std::chrono::year_month_day_last(later.year(), std::chrono::month_day_last(later.month()));
}

bool IsDue(const std::optional<Date>& lastPassed, Date today, int months) {
    if (!lastPassed) return true;
    return std::chrono::sys_days(today) > std::chrono::sys_days(PassGoodThrough(*lastPassed, months));
}

}  // namespace classbook
