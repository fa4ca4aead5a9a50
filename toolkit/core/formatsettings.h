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
    // Set in the program's settings until their currency fields are read from the user's locale
    // (withCurrency): only an amount needs them, and reading them costs a short run more than
    // its separators.
    bool currencyPending = false;

    // The settings of a locale; a locale without a decimal separator gives a full stop. The
    // currency patterns are the locale's layouts of the amounts 1 and -1.
    static TFormatSettings fromLocale(const QLocale &locale);

    // These settings with their currency fields read, where they are still pending.
    TFormatSettings withCurrency() const;
};

// The settings in force for the whole program, read from the user's locale on first use, the
// currency fields when an amount is first formatted. Tests may assign to it; one that sets a
// currency field of it alone clears currencyPending too.
TFormatSettings &formatSettings();
