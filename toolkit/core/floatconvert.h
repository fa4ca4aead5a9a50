// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/formatsettings.h"

// Qt
#include <QString>
#include <QStringView>
#include <QtGlobal>
// C++
#include <optional>

enum TFloatFormat : quint8
{
    ffGeneral,
    ffExponent,
    ffFixed,
    ffNumber,
    ffCurrency,
};

// How floatToText writes a value: in one of the float formats with precision significant digits
// (taken into 2..18); digits is the exponent's least number of digits (ffExponent) or the number
// of decimals (ffFixed, ffNumber, ffCurrency). Named fields, so that a call names each count.
struct TFloatTextFormat
{
    TFloatFormat format = ffGeneral;
    int precision = 0;
    int digits = 0;
};

// value written as format says. The value is first taken to 18 significant digits, rounded to
// the nearest, and then rounded half away from zero. Every format writes "INF" for an infinity
// of either sign and "NAN" for a NaN; the general format writes "0" for zero of either sign.
QString floatToText(double value, const TFloatTextFormat &format,
                    const TFormatSettings &settings = formatSettings());

// Blanks (the space only), an optional sign, digits with the locale's decimal separator, an
// optional exponent whose digits end once its magnitude reaches 500, blanks; rounded to the
// nearest double. A number too small for a double gives 0 of its sign or a subnormal. No value
// for any other text or for a number too large for a double.
std::optional<double> textToFloat(QStringView text,
                                  const TFormatSettings &settings = formatSettings());
