// SPDX-License-Identifier: MIT
// The names of the Windows half: the system names files with UTF-16 units, which a QString
// holds as they are, so no character stands for a raw byte and every name is exact.
#include "toolkit/core/nativename.h"

bool isExactNativeName(const QString &)
{
    return true;
}

std::optional<quint8> rawNameByte(QChar)
{
    return std::nullopt;
}
