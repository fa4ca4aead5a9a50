#include "cli/reportname.h"

namespace {

// A byte of a file name that is no valid UTF-8 is held as one of these lone surrogates,
// U+DC80 + (byte - 0x80), so that the name keeps its bytes.
constexpr char16_t FirstRawByte = 0xDC80;
constexpr char16_t LastRawByte = 0xDCFF;

// \xHH for a byte or a C0 control character, \u00HH for a C1 one, which in a name is two bytes.
QString escaped(uint value, bool character)
{
    const QString digits = QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return (character && value >= 0x80 ? QStringLiteral("\\u00") : QStringLiteral("\\x")) + digits;
}

bool isRawByte(QChar c)
{
    return c.unicode() >= FirstRawByte && c.unicode() <= LastRawByte;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

template <typename Escape> QString escapeName(const QString &name, Escape mustEscape)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (isRawByte(c))
            shown += escaped(c.unicode() - FirstRawByte + 0x80, false);
        else if (mustEscape(c))
            shown += escaped(c.unicode(), true);
        else
            shown += c;
    }
    return shown;
}

} // namespace

QString reportName(const QString &name)
{
    return escapeName(name, isControl);
}

QString jsonName(const QString &name)
{
    return escapeName(name, [](QChar) { return false; });
}
