// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>
#include <QtGlobal>
// C++
#include <optional>

// File names are bytes to the system and need not be valid UTF-8. These turn them into text and
// back without losing a byte: valid UTF-8 is decoded as usual, and every byte that is not part
// of a valid UTF-8 sequence becomes the lone surrogate U+DC80 + (byte - 0x80), which no valid
// text holds. Encoding turns such a surrogate back into its byte and the rest into UTF-8, so
// encodeNativeName(decodeNativeName(bytes)) == bytes for any bytes.
QString decodeNativeName(const QByteArray &bytes);
QByteArray encodeNativeName(const QString &name);

// True when name stands for exactly the bytes it encodes to: it decodes back unchanged and holds
// no U+FFFD. Qt's own decoding, which the file dialogs use, leaves U+FFFD where it met bytes it
// could not read, so a name from a dialog that holds one may stand for another file.
bool isExactNativeName(const QString &name);

// True when the decoded name holds no byte that is no valid UTF-8: it is text as it is.
bool isValidUtf8Name(const QString &name);

// The byte a character of a decoded name stands for, when it is one of the surrogates that hold a
// byte that is no valid UTF-8; nothing for any other character.
std::optional<quint8> rawNameByte(QChar c);

// The name for a message: the bytes that are no valid UTF-8 shown as \xHH (upper-case digits,
// as the program shows every hexadecimal number), the rest as it is.
QString displayNativeName(const QString &name);
