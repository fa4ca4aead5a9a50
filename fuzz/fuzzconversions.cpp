// SPDX-License-Identifier: MIT
// The text conversions of the displays and the float edit on arbitrary input. The input is read
// three ways at once: as UTF-8 text for the two readers, its first 4 bytes as a 32-bit pattern
// and a single-precision float, and its first 8 bytes as a double. For the double, byte 8 gives
// the precision (as a signed byte; modulo 16 for the float edit's precisions) and byte 9 the
// digits (its low four bits) and the decimal separator (bit 4: a comma instead of a full stop).
// Aborts when a text and its value disagree.

#include "fuzz/fuzzcheck.h"
#include "toolkit/core/floatconvert.h"
#include "toolkit/core/formatsettings.h"
#include "toolkit/core/hexconvert.h"

// Qt
#include <QByteArray>
#include <QString>
// C++
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

// feBytes: 12 significant digits, Digits at the default.
constexpr int displayPrecision = 12;
constexpr double displayVsn = 1E-12;
constexpr int defaultDigits = 3;

TFormatSettings settingsWithSeparator(QChar separator)
{
    TFormatSettings settings;
    settings.decimalSeparator = separator;
    return settings;
}

const TFormatSettings fullStop = settingsWithSeparator(QLatin1Char('.'));
const TFormatSettings comma = settingsWithSeparator(QLatin1Char(','));

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// The text as a hexadecimal display would rewrite it: upper case, no leading zeros.
QString canonicalHex(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('0'))
        ++first;
    const QString digits = text.mid(first).toUpper();
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

bool isHexNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!isHexDigit(c))
            return false;
    return canonicalHex(text).size() <= 8;
}

void checkHexText(const QString &text)
{
    const std::optional<qint32> value = hexToInt(text);
    fuzzCheck(value.has_value() == isHexNumber(text),
              "a text reads as hexadecimal exactly when it is digits 0-9, A-F, a-f with at most "
              "8 after the leading zeros");
    if (value)
        fuzzCheck(intToHex(*value) == canonicalHex(text),
                  "a hexadecimal text's value is written back in canonical form");
}

void checkHexValue(qint32 value)
{
    const QString text = intToHex(value);
    fuzzCheck(canonicalHex(text) == text, "a value is written in canonical form");
    for (const QString &spelling : {text, text.toLower(), QStringLiteral("000") + text})
        fuzzCheck(hexToInt(spelling) == value, "every spelling of a value reads back as it");
}

bool isIdentical(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

// Texts with 17 or 18 significant digits read back as the very double written.
void checkExactRoundTrip(double value, const TFormatSettings &settings)
{
    for (const TFloatFormat format : {ffGeneral, ffExponent}) {
        for (const int precision : {17, 18}) {
            const QString text = floatToText(
                value, {.format = format, .precision = precision, .digits = defaultDigits},
                settings);
            const std::optional<double> read = textToFloat(text, settings);
            fuzzCheck(read && *read == value,
                      "a text of 17 or 18 digits reads back as the value written");
        }
    }
}

// With the float edit's precisions (0 to 15 ask for 2 to 15 digits) the text lies within half a
// unit of its last digit from the value, and writing what it reads gives the same text again
// (15 digits or fewer always survive a trip through a double).
void checkRoundedText(double value, int precision, const TFormatSettings &settings)
{
    const QString text = floatToText(
        value, {.format = ffGeneral, .precision = precision, .digits = defaultDigits}, settings);
    const std::optional<double> read = textToFloat(text, settings);
    if (!read) {
        fuzzCheck(std::fabs(value) > 1.7E308,
                  "a rounded text is readable unless it rounds past the largest double");
        return;
    }
    // Half a unit with a first digit of 1, widened by the rounding to 18 digits before and the
    // rounding to the nearest double after.
    const double magnitude = std::fabs(value);
    const double halfUnit = 0.5 * magnitude * std::pow(10.0, 1 - std::max(precision, 2)) +
                            4E-16 * magnitude + std::numeric_limits<double>::denorm_min();
    fuzzCheck(std::fabs(*read - value) <= halfUnit,
              "a rounded text lies within half a unit of its last digit");
    // A subnormal holds fewer digits than asked for, so its text may name a neighbour.
    fuzzCheck(!std::isnormal(value) ||
                  floatToText(
                      *read, {.format = ffGeneral, .precision = precision, .digits = defaultDigits},
                      settings) == text,
              "a rounded text is written again unchanged");
}

// The float display's text of four bytes names their single-precision float exactly.
void checkDisplayedFloat(float value, const TFormatSettings &settings)
{
    if (!std::isfinite(value) || std::fabs(value) < displayVsn)
        return;
    const QString text = floatToText(
        double(value),
        {.format = ffGeneral, .precision = displayPrecision, .digits = defaultDigits}, settings);
    const std::optional<double> read = textToFloat(text, settings);
    fuzzCheck(read && float(*read) == value,
              "the float display's text reads back as the four bytes' float");
}

// precision and digits as the input gives them; precision may lie beyond 2..18.
void checkDouble(double value, int precision, int digits, const TFormatSettings &settings)
{
    for (const TFloatFormat format : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency})
        floatToText(value, {.format = format, .precision = precision, .digits = digits},
                    settings); // must not crash
    if (!std::isfinite(value))
        return;
    checkExactRoundTrip(value, settings);
    checkRoundedText(value, precision & 15, settings);
}

void checkTextToFloat(const QString &text)
{
    const std::optional<double> withFullStop = textToFloat(text, fullStop);
    const std::optional<double> withComma = textToFloat(text, comma);
    const bool hasFullStop = text.contains(QLatin1Char('.'));
    const bool hasComma = text.contains(QLatin1Char(','));
    if (hasFullStop)
        fuzzCheck(!withComma, "a full stop is no decimal separator beside a comma locale");
    if (hasComma)
        fuzzCheck(!withFullStop, "a comma is no decimal separator beside a full-stop locale");
    if (!hasFullStop && !hasComma)
        fuzzCheck(isIdentical(withFullStop, withComma),
                  "a text without a separator reads the same in every locale");

    for (const auto &[value, settings] :
         {std::pair{withFullStop, &fullStop}, std::pair{withComma, &comma}}) {
        if (!value)
            continue;
        fuzzCheck(std::isfinite(*value), "a text never reads as an infinity or a NaN");
        checkExactRoundTrip(*value, *settings);
    }
}

template <typename T> T leadingBytes(const std::uint8_t *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkHexText(text);
    checkTextToFloat(text);

    if (size >= 4) {
        checkHexValue(leadingBytes<qint32>(data));
        for (const TFormatSettings *settings : {&fullStop, &comma})
            checkDisplayedFloat(leadingBytes<float>(data), *settings);
    }
    if (size >= 8) {
        const int precision = size > 8 ? int(std::int8_t(data[8])) : displayPrecision;
        const int choice = size > 9 ? data[9] : defaultDigits;
        checkDouble(leadingBytes<double>(data), precision, choice % 16,
                    choice & 16 ? comma : fullStop);
    }
    return 0;
}
