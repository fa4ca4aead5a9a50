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

// The object on one line, without its line end.
QString jsonLine(const QJsonObject &object);
