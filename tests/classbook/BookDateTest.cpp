#include <gtest/gtest.h>

#include "classbook/BookDate.h"
#include "tests/classbook/BookFixtures.h"

namespace classbook {
namespace {

using classbook_test::Day;

TEST(BookDateTest, ReadsOnlyRealCalendarDaysAsYearMonthDay) {
    EXPECT_EQ(DateText(Day("2026-03-09")), "2026-03-09");
    EXPECT_EQ(DateText(Day("2024-02-29")), "2024-02-29");
    for (const char* text : {"2025-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-3-09", "26-03-09",
                             "2026/03/09", "2026-03-09 ", "0999-01-01", "", "2026-03-0x"})
        EXPECT_FALSE(ParseDate(text)) << text;
}

// A pass is good through the same day `months` calendar months on (the month's last day where the month is too
// short), and due from the next day.
struct DueCase {
    const char* Passed;
    int Months;
    const char* LastGoodDay;
};

TEST(BookDateTest, PassIsGoodThroughTheSameDayMonthsLaterThenDue) {
    const DueCase cases[] = {
        {"2026-01-15", 6, "2026-07-15"},   // exactly six months
        {"2025-08-31", 6, "2026-02-28"},   // a month end into a short February
        {"2023-08-31", 6, "2024-02-29"},   // ... of a leap year
        {"2025-12-31", 6, "2026-06-30"},   // into a 30-day month, across the year
        {"2024-02-29", 6, "2024-08-29"},   // from a leap day
        {"2024-02-29", 12, "2025-02-28"},  // a leap day a year on
        {"2026-02-28", 6, "2026-08-28"},   // the end of February is not a month end rule
        {"2026-06-30", 1, "2026-07-30"},  {"2026-03-31", 1, "2026-04-30"},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(std::string(c.Passed) + " + " + std::to_string(c.Months));
        const Date lastGood = Day(c.LastGoodDay);
        EXPECT_EQ(DateText(PassGoodThrough(Day(c.Passed), c.Months)), c.LastGoodDay);
        EXPECT_FALSE(IsDue(Day(c.Passed), lastGood, c.Months));
        EXPECT_FALSE(IsDue(Day(c.Passed), Day(c.Passed), c.Months));
        const Date nextDay{std::chrono::sys_days(lastGood) + std::chrono::days(1)};
        EXPECT_TRUE(IsDue(Day(c.Passed), nextDay, c.Months));
    }
    EXPECT_TRUE(IsDue(std::nullopt, Day("2026-01-01"), 6)) << "a cadet who never passed is due";
}

}  // namespace
}  // namespace classbook
