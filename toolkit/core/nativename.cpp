// SPDX-License-Identifier: MIT
#include "toolkit/core/nativename.h"

// Qt
#include <QDir>
// C++
#include <algorithm>

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at bytes[at], and its code point; 0 when the
// byte there starts none (a stray continuation, an overlong form, a surrogate, past U+10FFFF or
// cut short).
int validSequence(const QByteArray &bytes, qsizetype at, char32_t &codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(QByteArray &into, char32_t codePoint)
{
    if (codePoint < 0x80) {
        into += char(codePoint);
    } else if (codePoint < 0x800) {
        into += char(0xC0 | (codePoint >> 6));
        into += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        into += char(0xE0 | (codePoint >> 12));
        into += char(0x80 | ((codePoint >> 6) & 0x3F));
        into += char(0x80 | (codePoint & 0x3F));
    } else {
        into += char(0xF0 | (codePoint >> 18));
        into += char(0x80 | ((codePoint >> 12) & 0x3F));
        into += char(0x80 | ((codePoint >> 6) & 0x3F));
        into += char(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

QString decodeNativeName(const QByteArray &bytes)
{
    // Most names are ASCII, which Qt converts many bytes at a time.
    if (std::all_of(bytes.cbegin(), bytes.cend(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        if (length == 0) {
            name += QChar(char16_t(RawByteEscapeBase + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        if (codePoint < 0x10000) {
            name += QChar(char16_t(codePoint));
        } else {
            name += QChar(QChar::highSurrogate(codePoint));
            name += QChar(QChar::lowSurrogate(codePoint));
        }
        at += length;
    }
    return name;
}

QByteArray encodeNativeName(const QString &name)
{
    // Without a surrogate, the name is plain text, which Qt encodes many units at a time.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSurrogate(); }))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at].unicode();
        if (QChar::isHighSurrogate(unit) && at + 1 < name.size() &&
            QChar::isLowSurrogate(name[at + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name[at + 1].unicode()));
            ++at;
        } else if (isRawByteEscape(unit)) {
            bytes += char(unit - RawByteEscapeBase);
        } else {
            // Another lone surrogate stands for no bytes; it is written in UTF-8's pattern all
            // the same, which decodes to other text, so isExactNativeName says false for it.
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

bool isValidUtf8Name(const QString &name)
{
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return rawNameByte(c).has_value(); });
}

QString displayNativeName(const QString &name)
{
    // With the system's own separators: backslashes on Windows, as its users write paths.
    const QString path = QDir::toNativeSeparators(name);
    const auto hex = [](uint value, int digits) {
        return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    };
    QString shown;
    shown.reserve(path.size());
    for (qsizetype at = 0; at < path.size(); ++at) {
        const QChar c = path[at];
        if (const std::optional<quint8> byte = rawNameByte(c)) {
            shown += QStringLiteral("\\x") + hex(*byte, 2);
        } else if (c.isHighSurrogate() && at + 1 < path.size() && path[at + 1].isLowSurrogate()) {
            shown += c;
            shown += path[++at];
        } else if (c.isSurrogate()) {
            // A name on Windows may hold a surrogate without its pair; no text can show one.
            shown += QStringLiteral("\\u") + hex(c.unicode(), 4);
        } else {
            shown += c;
        }
    }
    return shown;
}
