#include "fuzz/fuzzfrontend.h"

#include "toolkit/core/floatconvert.h"
#include "toolkit/core/numericrange.h"

// C++
#include <utility>

namespace {

// feBytes: no range, Digits at the default.
constexpr int floatDigits = 3;

} // namespace

using namespace Displays;

TFuzzFrontEnd::TFuzzFrontEnd(QString openPath, QString savePath, QString presetText)
    : FOpenPath(std::move(openPath)), FSavePath(std::move(savePath)),
      FPresetText(std::move(presetText))
{}

qint32 TFuzzFrontEnd::preset() const
{
    return hexValue(FPresetText, PresetRange);
}

qint32 TFuzzFrontEnd::address() const
{
    return hexValue(FAddressText, AddressRange);
}

void TFuzzFrontEnd::setAddress(qint32 value)
{
    FAddressText = hexText(value, AddressRange);
}

qint32 TFuzzFrontEnd::byteValue() const
{
    return hexValue(FByteText, ByteRange);
}

void TFuzzFrontEnd::setByteValue(qint32 value)
{
    FByteText = hexText(value, ByteRange);
}

qint32 TFuzzFrontEnd::fourBytes() const
{
    return hexValue(FFourBytesText, FourBytesRange);
}

void TFuzzFrontEnd::setFourBytes(qint32 value)
{
    FFourBytesText = hexText(value, FourBytesRange);
}

void TFuzzFrontEnd::setFloatValue(double value)
{
    // The snap throws for a NaN before the text changes.
    FFloatText =
        floatToText(snapToRange(value, 0, 0, FloatVsn), ffGeneral, FloatPrecision, floatDigits);
}

bool TFuzzFrontEnd::showMessage(const QString &text, const QString &)
{
    ++FMessageCount;
    FLastMessage = text;
    return true;
}
