// SPDX-License-Identifier: MIT
#pragma once

// C++
#include <string>

// The magnitude of a finite double as significant decimal digits d1 d2 ... and an exponent E,
// standing for 0.d1d2... x 10^E. The float formats build their texts from it.
struct TDecimalDigits
{
    // ASCII digits; the first is not '0' unless the value is zero, and none at all is zero too.
    std::string digits;
    int exponent = 0;

    // The magnitude taken to 18 significant digits, rounded to the nearest. A carry of that
    // rounding already shows in the exponent. Zero gives 18 zeros and the exponent 1.
    static TDecimalDigits fromDouble(double value);

    // The first count digits, rounded half away from zero at digit count + 1; a carry out of the
    // first digit raises the exponent. A count of 0 keeps at most the carry, a negative count
    // nothing. Digits beyond those held count as zeros.
    TDecimalDigits roundedTo(int count) const;

    bool isZero() const;
    TDecimalDigits withoutTrailingZeros() const;
};
