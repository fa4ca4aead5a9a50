// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QtGlobal>

class QJsonObject;

// The values of a JSON report, the same whatever the locale.

// The four bytes as 8 upper-case hexadecimal digits.
QString jsonFourBytes(qint32 fourBytes);

// The float display's text with a full stop as the decimal separator.
QString jsonFloat(const QString &floatText);

// Puts a file name under key: the name itself where it is valid UTF-8; otherwise its bytes that
// are none shown as \xHH, for reading, and its exact bytes in base64 under key + "_base64".
void insertName(QJsonObject &object, const QString &key, const QString &name);

// The object on one line, without its line end.
QString jsonLine(const QJsonObject &object);
