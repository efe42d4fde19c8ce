#pragma once

// Numbers as the charts store them and as the programs show them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace charts {

// The nearest whole number, halves to the even neighbour: 7.5 gives 8, 8.5 gives 8, -2.5 gives -2.
double RoundHalfEven(double value);

// RoundHalfEven as a 32-bit whole number; nothing when the result does not fit (or is not a number).
std::optional<std::int32_t> RoundToInt32(double value);

// A decimal number as chart fields hold it: an optional minus sign, digits and at most one period,
// with at least one digit; nothing else, blanks included. Nothing when the text is not such a number.
std::optional<double> ParseDecimal(std::string_view text);

// The general number format: at most 15 significant digits, no trailing zeros, the decimal
// separator only when needed, and exponent form ("1E+17", "1.5E-05") when the decimal exponent
// is below -4 or 15 and above. The separator is the caller's locale's (the libraries read no locale).
std::string NumberText(double value, std::string_view decimalSeparator = ".");

}  // namespace charts
