// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QChar>
#include <QString>

class QLocale;

// The locale's number and currency settings as the float conversions use them.
struct TFormatSettings
{
    QChar decimalSeparator = QLatin1Char('.');
    // A null character when the locale groups no digits.
    QChar thousandSeparator = QLatin1Char(',');
    QString currencySymbol = QStringLiteral("$");
    // Where the amount and the symbol stand: '#' marks the amount (written without sign), '$'
    // the symbol, every other character stands as it is ("$#", "# $", "-$#", "($#)"...).
    QString positiveCurrencyPattern = QStringLiteral("$#");
    QString negativeCurrencyPattern = QStringLiteral("-$#");

    // The settings of a locale; a locale without a decimal separator gives a full stop. The
    // currency patterns are the locale's layouts of the amounts 1 and -1.
    static TFormatSettings fromLocale(const QLocale &locale);
};

// The settings in force for the whole program, read once from the user's locale on first use.
// Tests may assign to it.
TFormatSettings &formatSettings();
