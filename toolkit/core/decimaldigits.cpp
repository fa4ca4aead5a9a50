// SPDX-License-Identifier: MIT
#include "toolkit/core/decimaldigits.h"

// C++
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

// Takes the digits and exponent from the text of std::to_chars, then rounds or trims them as
// characters, each step returning a new value. The text has one digit before its point and the
// result none, so the exponent is raised by one: 1.5 prints as 1.5...0e+00 and gives 150...0 with
// exponent 1.
TDecimalDigits TDecimalDigits::fromDouble(double value)
{
    // Scientific notation with 17 decimals is exact and correctly rounded: "d.ddd...de+XX".
    char buffer[32];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), std::fabs(value),
                                      std::chars_format::scientific, 17);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');

    TDecimalDigits decimal;
    decimal.digits = text.substr(0, 1) + text.substr(2, e - 2);
    decimal.exponent = std::atoi(text.c_str() + e + 1) + 1;
    return decimal;
}

TDecimalDigits TDecimalDigits::roundedTo(int count) const
{
    TDecimalDigits rounded{std::string(), exponent};
    if (count < 0)
        return rounded;
    const auto kept = std::size_t(count);
    rounded.digits = digits.substr(0, kept);
    rounded.digits.resize(kept, '0');
    // The first dropped digit alone decides: 25 taken to one digit gives 3.
    if (kept >= digits.size() || digits[kept] < '5')
        return rounded;

    // The carry turns trailing nines to zeros: 996 taken to two digits passes through 00 and 100
    // to 10, the exponent one higher.
    auto digit = rounded.digits.rbegin();
    for (; digit != rounded.digits.rend() && *digit == '9'; ++digit)
        *digit = '0';
    if (digit != rounded.digits.rend()) {
        ++*digit;
    } else {
        rounded.digits.insert(rounded.digits.begin(), '1');
        // With a count of 0 the carry is the only digit and stays: 0.7 becomes 0.1 x 10^1.
        if (kept > 0)
            rounded.digits.pop_back();
        ++rounded.exponent;
    }
    return rounded;
}

bool TDecimalDigits::isZero() const
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

TDecimalDigits TDecimalDigits::withoutTrailingZeros() const
{
    TDecimalDigits trimmed = *this;
    const std::size_t last = trimmed.digits.find_last_not_of('0');
    trimmed.digits.resize(last == std::string::npos ? 0 : last + 1);
    return trimmed;
}
