#include "cli/clifrontend.h"

#include "core/displays.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/floatconvert.h"
#include "toolkit/core/formatsettings.h"
#include "toolkit/core/numericrange.h"

// C++
#include <cmath>
#include <utility>

namespace {

// feBytes: no range, Digits at the default.
constexpr int floatDigits = 3;

} // namespace

using namespace Displays;

TCliFrontEnd::TCliFrontEnd(QString openPath, QString savePath, QString presetText)
    : FOpenPath(std::move(openPath)), FSavePath(std::move(savePath)),
      FPresetText(std::move(presetText))
{}

void TCliFrontEnd::writeFailed(const std::exception &error)
{
    FWriteError = errorText(error);
    FOutputExisted = dynamic_cast<const TFileExistsError *>(&error) != nullptr;
}

qint32 TCliFrontEnd::preset() const
{
    return hexValue(FPresetText, PresetRange);
}

qint32 TCliFrontEnd::address() const
{
    return hexValue(FAddressText, AddressRange);
}

void TCliFrontEnd::setAddress(qint32 value)
{
    FAddressText = hexText(value, AddressRange);
}

qint32 TCliFrontEnd::byteValue() const
{
    return hexValue(FByteText, ByteRange);
}

void TCliFrontEnd::setByteValue(qint32 value)
{
    FByteText = hexText(value, ByteRange);
}

qint32 TCliFrontEnd::fourBytes() const
{
    return hexValue(FFourBytesText, FourBytesRange);
}

void TCliFrontEnd::setFourBytes(qint32 value)
{
    FFourBytesText = hexText(value, FourBytesRange);
}

void TCliFrontEnd::setFloatValue(double value)
{
    if (std::isnan(value)) {
        FFloatText = QStringLiteral("NAN");
        return;
    }
    FFloatText = floatToText(snapToRange(value, 0, 0, FloatVsn), ffGeneral, FloatPrecision,
                             floatDigits, formatSettings());
}
