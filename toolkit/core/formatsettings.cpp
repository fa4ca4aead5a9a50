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

void readSeparators(TFormatSettings &settings, const QLocale &locale)
{
    settings.decimalSeparator = singleCharacter(locale.decimalPoint(), QLatin1Char('.'));
    settings.thousandSeparator = singleCharacter(locale.groupSeparator(), QChar());
}

void readCurrency(TFormatSettings &settings, const QLocale &locale)
{
    settings.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    settings.positiveCurrencyPattern = currencyPattern(locale, 1);
    settings.negativeCurrencyPattern = currencyPattern(locale, -1);
    settings.currencyPending = false;
}

} // namespace

TFormatSettings TFormatSettings::fromLocale(const QLocale &locale)
{
    TFormatSettings settings;
    readSeparators(settings, locale);
    readCurrency(settings, locale);
    return settings;
}

TFormatSettings TFormatSettings::withCurrency() const
{
    if (!currencyPending)
        return *this;
    // The program's own settings keep what they read; a copy of them reads it again.
    TFormatSettings &program = formatSettings();
    if (this == &program) {
        readCurrency(program, QLocale::system());
        return program;
    }
    TFormatSettings settings = *this;
    readCurrency(settings, QLocale::system());
    return settings;
}

TFormatSettings &formatSettings()
{
    static TFormatSettings settings = [] {
        TFormatSettings system;
        readSeparators(system, QLocale::system());
        system.currencyPending = true;
        return system;
    }();
    return settings;
}
