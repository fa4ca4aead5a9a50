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

} // namespace

QString reportName(const QString &name)
{
    // Most names need no escape: they are shown as they are, without a copy.
    if (std::none_of(name.begin(), name.end(), [](QChar c) {
            return rawNameByte(c).has_value() || isControl(c) || c == QLatin1Char('\\');
        }))
        return name;
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (const std::optional<quint8> byte = rawNameByte(c))
            shown += escaped(*byte, false);
        else if (isControl(c))
            shown += escaped(c.unicode(), true);
        else if (c == QLatin1Char('\\'))
            shown += QStringLiteral("\\\\");
        else
            shown += c;
    }
    return shown;
}

QString jsonName(const QString &name)
{
    // Most names are valid UTF-8: held as they are, without a copy.
    return isValidUtf8Name(name) ? name : displayNativeName(name);
}

QString nameBytesBase64(const QString &name)
{
    return QString::fromLatin1(encodeNativeName(name).toBase64());
}
