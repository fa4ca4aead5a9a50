// SPDX-License-Identifier: MIT
#include "cli/reportjson.h"

#include "cli/reportname.h"
#include "toolkit/core/formatsettings.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QJsonDocument>
#include <QJsonObject>

QString jsonFourBytes(qint32 fourBytes)
{
    return QStringLiteral("%1").arg(quint32(fourBytes), 8, 16, QLatin1Char('0')).toUpper();
}

QString jsonFloat(const QString &floatText)
{
    // The general format holds no thousands separator, so the decimal separator is the only
    // character that differs between locales.
    QString text = floatText;
    text.replace(formatSettings().decimalSeparator, QLatin1Char('.'));
    return text;
}

void insertName(QJsonObject &object, const QString &key, const QString &name)
{
    object.insert(key, jsonName(name));
    if (!isValidUtf8Name(name))
        object.insert(key + QStringLiteral("_base64"), nameBytesBase64(name));
}

QString jsonLine(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
