// SPDX-License-Identifier: MIT
#include "toolkit/core/formatsettings.h"

// Qt
#include <QLocale>

namespace {

// A character that no locale puts into a currency text, standing for the symbol while the
// locale's layout of an amount is read.
const QString symbolMark = QStringLiteral("\uE000");

// The locale's layout of the amount value with the markers of TFormatSettings.
QString currencyPattern(const QLocale &locale, qlonglong value)
{
    QString pattern = locale.toCurrencyString(value, symbolMark);
    const QString one = locale.toString(qlonglong(1));
    const qsizetype amountAt = pattern.indexOf(one);
    if (amountAt >= 0)
        pattern.replace(amountAt, one.size(), QLatin1Char('#'));
    return pattern.replace(symbolMark, QStringLiteral("$"));
}

QChar singleCharacter(const QString &text, QChar fallback)
{
    return text.size() == 1 ? text.front() : fallback;
}

} // namespace

TFormatSettings TFormatSettings::fromLocale(const QLocale &locale)
{
    TFormatSettings settings;
    settings.decimalSeparator = singleCharacter(locale.decimalPoint(), QLatin1Char('.'));
    settings.thousandSeparator = singleCharacter(locale.groupSeparator(), QChar());
    settings.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    settings.positiveCurrencyPattern = currencyPattern(locale, 1);
    settings.negativeCurrencyPattern = currencyPattern(locale, -1);
    return settings;
}

TFormatSettings &formatSettings()
{
    static TFormatSettings settings = TFormatSettings::fromLocale(QLocale::system());
    return settings;
}
