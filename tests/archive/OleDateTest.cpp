/*
 * Tests the conversion of OleDate day counts to and from local civil times, rounded to the nearest
 * second. Day 0 is 1899-12-30, and the fraction is the time of day. For negative values the whole
 * part picks the day and the fraction's absolute value gives the time. So -0.5 is 1899-12-30 at
 * 12:00. Values outside the years 100 to 9999, and NaN, have no civil form.
 */
#include "archive/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace std::chrono;
using stowbox::OleDate;

local_seconds At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return local_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

struct DateCase {
    double Days;
    local_seconds Civil;
};

TEST(OleDate, ConvertsToCivilDateTimesToTheNearestSecond) {
    const DateCase cases[] = {
        {0.0, At(1899, 12, 30)},
        {1.0, At(1899, 12, 31)},
        {1.5, At(1899, 12, 31, 12)},
        {1.00001, At(1899, 12, 31, 0, 0, 1)},  // 0.864 s rounds up
        {2.9999999999, At(1900, 1, 2)},        // rounding carries into the next day
        {37353.87885416667, At(2002, 4, 7, 21, 5, 33)},
        {-1.0, At(1899, 12, 29)},
        {-1.25, At(1899, 12, 29, 6)},  // the fraction is the time of day, in absolute value
        {-2.0, At(1899, 12, 28)},
        {-0.5, At(1899, 12, 30, 12)},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.Days);
        EXPECT_EQ(stowbox::ToLocalSeconds(OleDate{c.Days}), c.Civil);
    }
}

TEST(OleDate, CivilDateTimesGiveTheirOleDateBackExactly) {
    for (const local_seconds civil : {At(1899, 12, 29, 6), At(1899, 12, 31, 12), At(1800, 1, 1, 23, 59, 59),
                                      At(2002, 4, 7, 21, 5, 33), At(9999, 12, 31, 23, 59, 59), At(100, 1, 1)}) {
        const OleDate date = stowbox::FromLocalSeconds(civil);
        EXPECT_EQ(stowbox::ToLocalSeconds(date), civil) << date.Days;
    }
    // FromLocalSeconds must give -1.25 exactly, not a value merely close to it.
    EXPECT_EQ(stowbox::FromLocalSeconds(At(1899, 12, 29, 6)), OleDate{-1.25});
}

TEST(OleDate, DatesOutsideTheOleYearsHaveNoCivilForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These bounds come from FromLocalSeconds itself, so it accepts years outside the range while
    // ToLocalSeconds refuses them.
    const double beforeYear100 = stowbox::FromLocalSeconds(At(99, 12, 31)).Days;
    const double afterYear9999 = stowbox::FromLocalSeconds(At(10000, 1, 1)).Days;
    for (double days : {nan, 1e7, -1e7, 1e300, beforeYear100, afterYear9999}) {
        EXPECT_EQ(stowbox::ToLocalSeconds(OleDate{days}), std::nullopt) << days;
    }
}

}  // namespace
