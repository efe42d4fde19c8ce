/*
 * Checks the chart code's conversions between numbers and text through tables of cases: NumberText
 * writes a value with a chosen decimal separator, RoundHalfEven and RoundToInt32 round, and
 * ParseDecimal reads text back. RoundToInt32 gives an empty result for values a 32-bit integer
 * cannot hold, and ParseDecimal does the same for text that is not a plain decimal. Each loop
 * streams its case into the failure message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/NumberText.h"

namespace charts {
namespace {

struct NumberTextCase {
    double Value;
    const char* Separator;
    const char* Expected;
};

TEST(NumberText, GeneralFormat) {
    // The cases show up to 15 significant digits, with exponent form once the exponent reaches 15
    // or drops below -4: 0.0001 stays plain, 0.00001 becomes 1E-05, 999999999999999 stays plain
    // and 1e15 becomes 1E+15. The exponent keeps a sign and at least two digits, and negative zero
    // prints as 0.
    const NumberTextCase cases[] = {
        {100.4, ".", "100.4"},
        {1e17, ".", "1E+17"},
        {0.0001, ".", "0.0001"},
        {0.00001, ".", "1E-05"},
        {0.000015, ".", "1.5E-05"},
        {123456789012345678.0, ".", "1.23456789012346E+17"},
        {999999999999999.0, ".", "999999999999999"},
        {1e15, ".", "1E+15"},
        {1e100, ".", "1E+100"},
        {-0.5, ".", "-0.5"},
        {-0.0, ".", "0"},
        {0.1 + 0.2, ".", "0.3"},  // 15 digits hide the binary error
        {26, ".", "26"},
        {100.4, ",", "100,4"},
        {1.5e-7, ",", "1,5E-07"},
        {-1234.5, "\u066B", "-1234\u066B5"},  // a separator of more than one byte
    };
    for (const NumberTextCase& c : cases) EXPECT_EQ(NumberText(c.Value, c.Separator), c.Expected) << c.Expected;
}

TEST(NumberText, NotFiniteValuesHaveAText) {
    // Values that are not finite get words, not digits.
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{7.5, 8},   {8.5, 8}, {0.5, 0}, {1.5, 2},   {-2.5, -2},
                                               {-7.5, -8}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {1e16, 1e16}};
    // 1e16 has no fraction a double can hold, so it comes back unchanged.
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(RoundToInt32, RefusesWhatAWholeNumberCannotHold) {
    EXPECT_EQ(RoundToInt32(500.5), 500);
    // 2147483647.4 rounds down into range, while 2147483647.5 rounds half to even to 2147483648,
    // one past the largest int32, so the next case gets nothing.
    EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
    // The smallest int32 is written as a sum because the literal 2147483648 does not fit in an
    // int.
    EXPECT_EQ(RoundToInt32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(RoundToInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(ParseDecimal, AcceptsOnlyPlainDecimals) {
    // The accepted texts are an optional leading minus and digits with at most one point, with at
    // least one digit somewhere. A plus sign, an exponent, spaces, a comma, a second point or a
    // word is each refused.
    const std::pair<const char*, std::optional<double>> cases[] = {{"5", 5},
                                                                   {"-1", -1},
                                                                   {"26.5", 26.5},
                                                                   {".5", 0.5},
                                                                   {"5.", 5},
                                                                   {"0", 0},
                                                                   {"", std::nullopt},
                                                                   {"-", std::nullopt},
                                                                   {".", std::nullopt},
                                                                   {"1e5", std::nullopt},
                                                                   {" 5", std::nullopt},
                                                                   {"5a", std::nullopt},
                                                                   {"1.2.3", std::nullopt},
                                                                   {"+5", std::nullopt},
                                                                   {"--5", std::nullopt},
                                                                   {"1,5", std::nullopt},
                                                                   {"inf", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDecimal(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace charts
