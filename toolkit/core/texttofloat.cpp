// SPDX-License-Identifier: MIT
#include "toolkit/core/floatconvert.h"

// C++
#include <charconv>
#include <string>
#include <system_error>

namespace {

// The exponent's magnitude at which no further exponent digit is taken.
constexpr int exponentDigitLimit = 500;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a text of the valid form, one character after the other.
class TNumberReader
{
public:
    explicit TNumberReader(QStringView text) : FText(text) {}

    QChar current() const { return FAt < FText.size() ? FText[FAt] : QChar(); }
    bool atEnd() const { return FAt == FText.size(); }

    bool take(QChar c)
    {
        if (atEnd() || current() != c)
            return false;
        ++FAt;
        return true;
    }

    void skipBlanks()
    {
        while (take(QLatin1Char(' '))) {
        }
    }

    // The next character's value as a digit, which is then taken, or -1 for any other.
    int takeDigit()
    {
        if (!isDigit(current()))
            return -1;
        return FText[FAt++].unicode() - u'0';
    }

    std::string takeDigits()
    {
        std::string digits;
        for (int digit = takeDigit(); digit >= 0; digit = takeDigit())
            digits += char('0' + digit);
        return digits;
    }

private:
    QStringView FText;
    qsizetype FAt = 0;
};

// The number's decimal exponent E with 10^(E-1) <= |number| < 10^E, or 0 for zero; enough to tell
// an overflow from an underflow.
qint64 magnitudeOf(const std::string &integer, const std::string &fraction, int exponent)
{
    const std::string all = integer + fraction;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    return qint64(integer.size()) - qint64(first) + exponent;
}

} // namespace

std::optional<double> textToFloat(QStringView text, const TFormatSettings &settings)
{
    TNumberReader reader(text);
    reader.skipBlanks();
    const bool negative = reader.take(QLatin1Char('-'));
    if (!negative)
        reader.take(QLatin1Char('+'));

    const std::string integer = reader.takeDigits();
    const bool hasSeparator = reader.take(settings.decimalSeparator);
    const std::string fraction = hasSeparator ? reader.takeDigits() : std::string();
    if (integer.empty() && !hasSeparator)
        return std::nullopt;

    int exponent = 0;
    if (reader.take(QLatin1Char('E')) || reader.take(QLatin1Char('e'))) {
        const bool negativeExponent = reader.take(QLatin1Char('-'));
        if (!negativeExponent)
            reader.take(QLatin1Char('+'));
        for (int digit = reader.takeDigit(); digit >= 0; digit = reader.takeDigit()) {
            if (exponent >= exponentDigitLimit)
                return std::nullopt;
            exponent = exponent * 10 + digit;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    reader.skipBlanks();
    if (!reader.atEnd())
        return std::nullopt;

    const std::string normalised =
        std::string(negative ? "-" : "") + (integer.empty() ? "0" : integer) + '.' +
        (fraction.empty() ? "0" : fraction) + 'e' + std::to_string(exponent);
    double value = 0;
    const auto result =
        std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // The library reports an underflow like an overflow; only the overflow is invalid.
        if (magnitudeOf(integer, fraction, exponent) > 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != normalised.data() + normalised.size())
        return std::nullopt;
    return value;
}
