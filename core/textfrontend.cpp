#include "core/textfrontend.h"

#include "toolkit/core/floatconvert.h"
#include "toolkit/core/formatsettings.h"
#include "toolkit/core/numericrange.h"

// C++
#include <utility>

namespace {

// feBytes: no range, Digits at the float edit's default.
constexpr int floatDigits = 3;

} // namespace

using namespace Displays;

TTextFrontEnd::TTextFrontEnd(QString openPath, QString savePath, QString presetText)
    : FOpenPath(std::move(openPath)), FSavePath(std::move(savePath)),
      FPresetText(std::move(presetText))
{}

qint32 TTextFrontEnd::preset() const
{
    return hexValue(FPresetText, PresetRange);
}

qint32 TTextFrontEnd::address() const
{
    return hexValue(FAddressText, AddressRange);
}

void TTextFrontEnd::setAddress(qint32 value)
{
    FAddressText = hexText(value, AddressRange);
}

qint32 TTextFrontEnd::byteValue() const
{
    return hexValue(FByteText, ByteRange);
}

void TTextFrontEnd::setByteValue(qint32 value)
{
    FByteText = hexText(value, ByteRange);
}

qint32 TTextFrontEnd::fourBytes() const
{
    return hexValue(FFourBytesText, FourBytesRange);
}

void TTextFrontEnd::setFourBytes(qint32 value)
{
    FFourBytesText = hexText(value, FourBytesRange);
}

void TTextFrontEnd::setFloatValue(double value)
{
    // The snap throws for a NaN before the text changes.
    FFloatText = floatToText(snapToRange(value, 0, 0, FloatVsn), ffGeneral, FloatPrecision,
                             floatDigits, formatSettings());
}
