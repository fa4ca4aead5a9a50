// SPDX-License-Identifier: MIT
#include "cli/reportname.h"

#include "toolkit/core/nativename.h"

// C++
#include <algorithm>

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

// With backslashes doubled, the escapes read back to exactly the name: a backslash in the name
// never starts one.
template <typename Escape>
QString escapeName(const QString &name, Escape mustEscape, bool doubleBackslashes)
{
    const auto isBackslash = [doubleBackslashes](QChar c) {
        return doubleBackslashes && c == QLatin1Char('\\');
    };
    // Most names need no escape: they are shown as they are, without a copy. (One with a
    // surrogate is looked at whole: only one without its pair is escaped.)
    if (std::none_of(name.begin(), name.end(), [&](QChar c) {
            return rawNameByte(c).has_value() || c.isSurrogate() || mustEscape(c) || isBackslash(c);
        }))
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
        } else if (isBackslash(c)) {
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
