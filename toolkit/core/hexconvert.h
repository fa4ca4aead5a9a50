// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QStringView>
#include <QtGlobal>
// C++
#include <optional>

// Hexadecimal text as the hex spin edit reads and writes it.

// At least one digit, only 0-9, A-F and a-f, any number of leading zeros and at most 8 digits
// after them; the 32 bits are taken as signed (80000000..FFFFFFFF are negative). Anything else,
// blanks, signs and prefixes included, gives no value.
std::optional<qint32> hexToInt(QStringView text);

// The 32 bits as an unsigned number in upper-case hexadecimal without leading zeros ("0" for 0,
// "FFFFFFFF" for -1).
QString intToHex(qint32 value);
