// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>
#include <QtGlobal>
// C++
#include <optional>

// How a file name is held in a QString, so that a name reaches the system exactly as it was
// given. POSIX names files with bytes, which need not be valid UTF-8; Windows names them with
// UTF-16 units, which a QString holds unit for unit, unpaired surrogates included. The byte form
// below is the POSIX half's; the platform halves (nativename_posix.cpp, nativename_win.cpp) say
// which names are exact and which characters stand for raw bytes.

// Bytes into text and back without losing a byte: valid UTF-8 is decoded as usual, and every
// byte that is not part of a valid UTF-8 sequence becomes the lone surrogate U+DC80 + (byte -
// 0x80), which no valid text holds. Encoding turns such a surrogate back into its byte and the
// rest into UTF-8, so encodeNativeName(decodeNativeName(bytes)) == bytes for any bytes.
QString decodeNativeName(const QByteArray &bytes);
QByteArray encodeNativeName(const QString &name);

// The surrogates that hold a raw byte in the byte form: U+DC80 to U+DCFF.
constexpr char16_t RawByteEscapeBase = 0xDC00; // + a byte of 0x80 and above
constexpr bool isRawByteEscape(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// True when name stands for exactly the file the system would name so. On POSIX: it decodes back
// unchanged and holds no U+FFFD (Qt's own decoding, which the file dialogs use, leaves U+FFFD
// where it met bytes it could not read, so a name from a dialog that holds one may stand for
// another file). On Windows every name is exact.
bool isExactNativeName(const QString &name);

// True when the decoded name holds no byte that is no valid UTF-8: it is text as it is.
bool isValidUtf8Name(const QString &name);

// The byte a character of a decoded name stands for, when it is one of the surrogates that hold a
// byte that is no valid UTF-8; nothing for any other character, and for every character on
// Windows.
std::optional<quint8> rawNameByte(QChar c);

// The name for a message: with the system's separators, the bytes that are no valid UTF-8 shown
// as \xHH and a surrogate without its pair as \uHHHH (upper-case digits, as the program shows
// every hexadecimal number), the rest as it is.
QString displayNativeName(const QString &name);
