// SPDX-License-Identifier: MIT
#include "core/displays.h"

#include "toolkit/core/formatsettings.h"
#include "toolkit/core/hexconvert.h"
#include "toolkit/core/numericrange.h"

namespace Displays {

QString defaultPresetText()
{
    return hexText(DefaultPreset, PresetRange);
}

TVerdict verdictOf(qint32 byte)
{
    // The higher limit is tested first, as such bytes also reach WorkingFrom: 0x49 is stuck, 0x48
    // working, 0x3F unknown.
    if (byte >= StuckFrom)
        return TVerdict::Stuck;
    if (byte >= WorkingFrom)
        return TVerdict::Working;
    return TVerdict::Unknown;
}

QString verdictText(TVerdict verdict)
{
    switch (verdict) {
    case TVerdict::Stuck:
        return QStringLiteral("stuck animation");
    case TVerdict::Working:
        return QStringLiteral("working animation");
    case TVerdict::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString floatText(double value)
{
    // The snap throws for a NaN before anything is formatted.
    const TFloatDisplayFormat &display = FloatDisplay;
    // Snapping comes before formatting, so 1E-13, nearer to zero than vsn, is shown as 0 and not
    // with an exponent.
    return floatToText(
        snapToRange(value, display.min, display.max, display.vsn),
        {.format = display.format, .precision = display.precision, .digits = display.digits},
        formatSettings());
}

QString hexText(qint32 value, THexRange range)
{
    // Under PresetRange 300 is held to 255 and gives FF; under FourBytesRange, whose bounds are
    // equal, -1 gives FFFFFFFF.
    return intToHex(clampToRange(value, range.min, range.max));
}

qint32 hexValue(const QString &text, THexRange range)
{
    // Under ByteRange the text 1FF still reads as 511; only hexText would bring it down to FF.
    return hexToInt(text).value_or(range.min);
}

} // namespace Displays
