/*
 * Converts between chart numbers and text. ParseDecimal accepts only an optional minus, digits and
 * one period; RoundToInt32 rounds halves to even and refuses what a 32-bit integer cannot hold.
 * NumberText writes up to 15 significant digits with the caller's decimal separator: ToDecimal
 * yields digits and a decimal exponent, then FixedForm serves exponents -4 to 14 and ExponentForm
 * the rest.
 */
#include "charts/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace charts {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kSmallestFixedExponent = -4;  // below it, and from 15 on, the exponent form is used
constexpr int kMinimumExponentDigits = 2;

// The value's 15 significant digits without trailing zeros, and its decimal exponent.
struct Decimal {
    std::string Digits;
    int Exponent = 0;
};

Decimal ToDecimal(double magnitude) {
    // Scientific form with 15 significant digits: "d.ddddddddddddddde+XX"; to_chars ignores the C locale.
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits: 0.1 becomes
    // "1.00000000000000e-01", so Digits "1" and Exponent -1.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t exponentAt = text.find('e');

    Decimal decimal;
    for (const char c : text.substr(0, exponentAt))
        if (c != '.') decimal.Digits += c;
    while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') decimal.Digits.pop_back();
    std::string_view exponent = text.substr(exponentAt + 1);
    // from_chars takes no leading plus sign.
    if (exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.Exponent);
    return decimal;
}

// Digits "125" with Exponent 20 give "1.25E+20"; digits "3" with -5 give "3E-05", the exponent
// padded to two digits.
std::string ExponentForm(const Decimal& decimal, std::string_view separator) {
    std::string text(1, decimal.Digits.front());
    if (decimal.Digits.size() > 1) {
        text += separator;
        text += decimal.Digits.substr(1);
    }
    std::string exponent = std::to_string(std::abs(decimal.Exponent));
    exponent.insert(0, static_cast<std::size_t>(std::max(0, kMinimumExponentDigits - int(exponent.size()))), '0');
    return text + "E" + (decimal.Exponent < 0 ? "-" : "+") + exponent;
}

// The digits around the decimal separator, with zeros filled in between the separator and the first digit of a
// small value, or after the last digit of a large one.
std::string FixedForm(const Decimal& decimal, std::string_view separator) {
    const std::size_t digitCount = decimal.Digits.size();
    const int wholeDigits = decimal.Exponent + 1;
    std::string text;
    // Digits "125": Exponent -2 gives "0.0125", 4 gives "12500", 1 gives "12.5".
    if (wholeDigits <= 0) {
        text.append("0").append(separator).append(static_cast<std::size_t>(-wholeDigits), '0').append(decimal.Digits);
    } else if (static_cast<std::size_t>(wholeDigits) >= digitCount) {
        text.append(decimal.Digits).append(static_cast<std::size_t>(wholeDigits) - digitCount, '0');
    } else {
        const std::string_view digits = decimal.Digits;
        text.append(digits.substr(0, wholeDigits)).append(separator).append(digits.substr(wholeDigits));
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double RoundHalfEven(double value) {
    // std::round takes halves away from zero; a half goes to the even neighbour instead.
    if (std::abs(value - std::trunc(value)) == 0.5) return 2 * std::round(value / 2);
    return std::round(value);
}

std::optional<std::int32_t> RoundToInt32(double value) {
    const double rounded = RoundHalfEven(value);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<double> ParseDecimal(std::string_view text) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    bool sawDigit = false;
    bool sawPeriod = false;
    // Only these characters pass, so a plus sign, blanks, commas and exponents are refused;
    // from_chars still refuses a value beyond the double's range.
    for (; at < text.size(); ++at) {
        if (IsDigit(text[at])) {
            sawDigit = true;
        } else if (text[at] == '.' && !sawPeriod) {
            sawPeriod = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone "-" or "." has no digit.
    if (!sawDigit) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

std::string NumberText(double value, std::string_view decimalSeparator) {
    if (value == 0) return "0";  // -0 included
    // NaN and infinities get words of their own and never reach ToDecimal.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const Decimal decimal = ToDecimal(std::abs(value));
    // 1e15 has exponent 15 and gives "1E+15"; 0.0001 stays "0.0001" while 0.00001 gives "1E-05".
    const bool exponentForm = decimal.Exponent < kSmallestFixedExponent || decimal.Exponent >= kSignificantDigits;
    const std::string magnitude =
        exponentForm ? ExponentForm(decimal, decimalSeparator) : FixedForm(decimal, decimalSeparator);
    return value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace charts
