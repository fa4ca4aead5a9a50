#include "tests/core/fakefrontend.h"

#include "toolkit/errors.h"

// C++
#include <algorithm>
#include <cmath>

void TFakeFrontEnd::open(const QString &path)
{
    image.Clear();
    fixMeEnabled = false;
    status.clear();
    openText = path;
    log.clear();
}

void TFakeFrontEnd::setStatus(const QString &text)
{
    status = text;
    log << QStringLiteral("status ") + text;
}

void TFakeFrontEnd::setFixMeEnabled(bool enabled)
{
    fixMeEnabled = enabled;
    log << (enabled ? QStringLiteral("fixme on") : QStringLiteral("fixme off"));
}

void TFakeFrontEnd::setSaveEnabled(bool enabled)
{
    saveEnabled = enabled;
    log << (enabled ? QStringLiteral("save on") : QStringLiteral("save off"));
}

qint32 TFakeFrontEnd::preset() const
{
    bool ok = false;
    const qint32 value = presetText.toInt(&ok, 16);
    return ok ? std::clamp(value, 0, 255) : 0;
}

void TFakeFrontEnd::setAddress(qint32 value)
{
    addressValue = std::max(value, 0);
}

void TFakeFrontEnd::setByteValue(qint32 value)
{
    byte = std::clamp(value, 0, 255);
}

void TFakeFrontEnd::setFloatValue(double value)
{
    if (std::isnan(value))
        throw TInvalidOpError();
    floatValue = value;
}

void TFakeFrontEnd::messageBeep(quint32 sound)
{
    log << QStringLiteral("beep %1").arg(sound);
}

bool TFakeFrontEnd::showMessage(const QString &text, const QString &title)
{
    log << QStringLiteral("box %1: %2").arg(title, text);
    return true;
}
