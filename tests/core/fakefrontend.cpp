#include "tests/core/fakefrontend.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/numericrange.h"

// C++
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

void TFakeFrontEnd::writeFailed(const std::exception &error)
{
    writeError = errorText(error);
    outputExisted = dynamic_cast<const TFileExistsError *>(&error) != nullptr;
}

qint32 TFakeFrontEnd::preset() const
{
    return Displays::hexValue(presetText, Displays::PresetRange);
}

void TFakeFrontEnd::setAddress(qint32 value)
{
    addressValue = clampToRange(value, Displays::AddressRange.min, Displays::AddressRange.max);
}

void TFakeFrontEnd::setByteValue(qint32 value)
{
    byte = clampToRange(value, Displays::ByteRange.min, Displays::ByteRange.max);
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
