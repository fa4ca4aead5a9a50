#pragma once

#include "toolkit/formatsettings.h"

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

// value written in one of the float formats with precision significant digits; digits is the
// exponent's least number of digits (ffExponent) or the number of decimals (ffFixed, ffNumber,
// ffCurrency). The general format writes "0" for zero and "INF" for an infinity; the value is
// first taken to 18 significant digits and then rounded half away from zero.
QString floatToText(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings &settings = formatSettings());

// Blanks (the space only), an optional sign, digits with the locale's decimal separator, an
// optional exponent, blanks; rounded to the nearest double. No value for any other text or for
// a number too large for a double.
std::optional<double> textToFloat(QStringView text,
                                  const TFormatSettings &settings = formatSettings());
