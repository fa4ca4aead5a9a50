// SPDX-License-Identifier: MIT
#include "cli/reportname.h"

#include "toolkit/core/nativename.h"

namespace {

// \xHH for a byte or a C0 control character, \u00HH for a C1 one, which in a name is two bytes.
QString escaped(uint value, bool character)
{
    const QString digits = QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return (character && value >= 0x80 ? QStringLiteral("\\u00") : QStringLiteral("\\x")) + digits;
}

bool isControl(QChar c)
{
    // Printable ASCII, most of every name, is told apart without a look into Unicode's tables.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return false;
    return c.category() == QChar::Other_Control;
}

// \uHHHH for a surrogate without its pair, which a name on Windows may hold and no UTF-8 can.
QString escapedSurrogate(QChar c)
{
    return QStringLiteral("\\u") +
           QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

template <typename Escape> bool isShownEscaped(QChar c, Escape mustEscape)
{
    return rawNameByte(c).has_value() || c.isSurrogate() || mustEscape(c);
}

// Whether the shown name would read an escape at the backslash at name[at]: the next character
// is a backslash or is shown escaped itself, or x and two hexadecimal digits follow, or u and
// four. Only such a backslash is doubled, so that the escapes read back to exactly the name
// while a Windows path, whose separator is the backslash, stays as it is.
template <typename Escape>
bool wouldStartEscape(const QString &name, qsizetype at, Escape mustEscape)
{
    if (at + 1 >= name.size())
        return false;
    const QChar next = name[at + 1];
    if (next == QLatin1Char('\\') || isShownEscaped(next, mustEscape))
        return true;
    const qsizetype digits = next == QLatin1Char('x') ? 2 : next == QLatin1Char('u') ? 4 : 0;
    if (digits == 0)
        return false;
    for (qsizetype i = at + 2; i < at + 2 + digits; ++i) {
        if (i >= name.size() || !isHexDigit(name[i]))
            return false;
    }
    return true;
}

template <typename Escape>
QString escapeName(const QString &name, Escape mustEscape, bool doubleBackslashes)
{
    const auto isEscapingBackslash = [&](qsizetype at) {
        return doubleBackslashes && name[at] == QLatin1Char('\\') &&
               wouldStartEscape(name, at, mustEscape);
    };
    // Most names need no escape: they are shown as they are, without a copy. (One with a
    // surrogate is looked at whole: only one without its pair is escaped.)
    const auto isPlain = [&](qsizetype at) {
        // Printable ASCII but the backslash, most of every report line, is shown as it is.
        const char16_t unit = name[at].unicode();
        if (unit >= 0x20 && unit < 0x7f && unit != u'\\')
            return true;
        return !isShownEscaped(name[at], mustEscape) && !isEscapingBackslash(at);
    };
    bool plain = true;
    for (qsizetype at = 0; plain && at < name.size(); ++at)
        plain = isPlain(at);
    if (plain)
        return name;
    QString shown;
    shown.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const QChar c = name[at];
        if (const std::optional<quint8> byte = rawNameByte(c)) {
            shown += escaped(*byte, false);
        } else if (c.isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate()) {
            shown += c;
            shown += name[++at];
        } else if (c.isSurrogate()) {
            shown += escapedSurrogate(c);
        } else if (mustEscape(c)) {
            shown += escaped(c.unicode(), true);
        } else if (isEscapingBackslash(at)) {
            shown += QStringLiteral("\\\\");
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

QString reportName(const QString &name)
{
    return escapeName(name, isControl, true);
}

QString jsonName(const QString &name)
{
    return escapeName(
        name, [](QChar) { return false; }, false);
}

QString nameBytesBase64(const QString &name)
{
    return QString::fromLatin1(encodeNativeName(name).toBase64());
}
