// SPDX-License-Identifier: MIT
#include "toolkit/core/decimaldigits.h"
#include "toolkit/core/floatconvert.h"

// C++
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Texts for the values without digits. Callers of the float edit reject a NaN before it gets
// here, so its text only has to be harmless.
const QString infinityText = QStringLiteral("INF");
const QString notANumberText = QStringLiteral("NAN");

QChar digitAt(const TDecimalDigits &decimal, qint64 index)
{
    const bool held = index >= 0 && index < qint64(decimal.digits.size());
    return QLatin1Char(held ? decimal.digits[std::size_t(index)] : '0');
}

QString generalText(const TDecimalDigits &decimal, bool negative, int precision, QChar separator)
{
    if (decimal.isZero())
        return QStringLiteral("0");
    const TDecimalDigits rounded = decimal.roundedTo(precision).withoutTrailingZeros();
    const QString digits = QString::fromLatin1(rounded.digits);
    const int exponent = rounded.exponent;

    QString text = negative ? QStringLiteral("-") : QString();
    if (exponent > precision || exponent < -3) {
        text += digits.front();
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent - 1);
    } else if (exponent >= 1) {
        text += digits.left(exponent).leftJustified(exponent, QLatin1Char('0'));
        if (digits.size() > exponent)
            text += separator + digits.mid(exponent);
    } else {
        text += QLatin1Char('0') + separator + QString(-exponent, QLatin1Char('0')) + digits;
    }
    return text;
}

QString exponentText(const TDecimalDigits &decimal, bool negative, int precision,
                     int exponentDigits, QChar separator)
{
    const TDecimalDigits rounded = decimal.roundedTo(precision);
    const QString digits = QString::fromLatin1(rounded.digits);
    const int exponent = rounded.exponent - 1;
    const int minimumDigits = exponentDigits >= 0 && exponentDigits <= 3 ? exponentDigits : 0;

    QString text = negative && !rounded.isZero() ? QStringLiteral("-") : QString();
    text += digits.front();
    text += separator + digits.mid(1) + QLatin1Char('E');
    text += QLatin1Char(exponent < 0 ? '-' : '+');
    text += QString::number(std::abs(exponent)).rightJustified(minimumDigits, QLatin1Char('0'));
    return text;
}

QString groupedThousands(const QString &integer, QChar separator)
{
    if (separator.isNull())
        return integer;
    QString grouped = integer;
    for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
        grouped.insert(at, separator);
    return grouped;
}

// The unsigned fixed-point text of digits already rounded to the decimals kept: the integer
// digits or "0", then the separator and exactly that many decimals when there are any.
QString fixedText(const TDecimalDigits &rounded, int decimals, const TFormatSettings &settings,
                  bool grouped)
{
    QString integer;
    for (int i = 0; i < rounded.exponent; ++i)
        integer += digitAt(rounded, i);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (grouped)
        integer = groupedThousands(integer, settings.thousandSeparator);
    if (decimals == 0)
        return integer;

    QString fraction;
    for (int i = 0; i < decimals; ++i)
        fraction += digitAt(rounded, qint64(rounded.exponent) + i);
    return integer + settings.decimalSeparator + fraction;
}

QString currencyText(const QString &amount, const QString &pattern, const QString &symbol)
{
    QString text;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('#'))
            text += amount;
        else if (c == QLatin1Char('$'))
            text += symbol;
        else
            text += c;
    }
    return text;
}

} // namespace

QString floatToText(double value, const TFloatTextFormat &textFormat,
                    const TFormatSettings &settings)
{
    const TFloatFormat format = textFormat.format;
    const int digits = textFormat.digits;
    if (std::isnan(value))
        return notANumberText;
    if (std::isinf(value))
        return infinityText;

    const int p = std::clamp(textFormat.precision, 2, 18);
    const bool negative = std::signbit(value);
    const TDecimalDigits decimal = TDecimalDigits::fromDouble(value);
    const QChar separator = settings.decimalSeparator;

    if (format == ffGeneral)
        return generalText(decimal, negative, p, separator);
    if (format == ffExponent)
        return exponentText(decimal, negative, p, digits, separator);
    if (decimal.roundedTo(p).exponent > p)
        return generalText(decimal, negative, p, separator);

    // Rounded to the decimals asked for, but to no more than p significant digits.
    const int decimals = std::max(digits, 0);
    const auto kept = int(std::min<qint64>(p, qint64(decimal.exponent) + decimals));
    const TDecimalDigits rounded = decimal.roundedTo(kept);
    const bool showsMinus = negative && !rounded.isZero();
    const QString amount = fixedText(rounded, decimals, settings, format != ffFixed);

    if (format == ffCurrency) {
        const TFormatSettings currency = settings.withCurrency();
        const QString &pattern =
            showsMinus ? currency.negativeCurrencyPattern : currency.positiveCurrencyPattern;
        return currencyText(amount, pattern, currency.currencySymbol);
    }
    return showsMinus ? QLatin1Char('-') + amount : amount;
}
