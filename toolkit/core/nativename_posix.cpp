// SPDX-License-Identifier: MIT
// The names of the POSIX half: the system names files with bytes, held in the byte form.
#include "toolkit/core/nativename.h"

bool isExactNativeName(const QString &name)
{
    return !name.contains(QChar::ReplacementCharacter) &&
           decodeNativeName(encodeNativeName(name)) == name;
}

std::optional<quint8> rawNameByte(QChar c)
{
    if (!isRawByteEscape(c.unicode()))
        return std::nullopt;
    return quint8(c.unicode() - RawByteEscapeBase);
}
