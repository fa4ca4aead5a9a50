// SPDX-License-Identifier: MIT
#include "toolkit/core/hexconvert.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::optional<qint32> hexToInt(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    quint32 bits = 0;
    int significantDigits = 0;
    for (const QChar c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        if (significantDigits > 0 || digit != 0)
            ++significantDigits;
        if (significantDigits > 8)
            return std::nullopt;
        bits = (bits << 4) | quint32(digit);
    }
    return qint32(bits);
}

QString intToHex(qint32 value)
{
    // Written digit by digit: a number and its upper-case copy cost two texts for each display.
    char16_t digits[8];
    qsizetype first = 8;
    auto bits = quint32(value);
    do {
        digits[--first] = u"0123456789ABCDEF"[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    return QString(reinterpret_cast<const QChar *>(digits + first), 8 - first);
}
