#include "core/displays.h"

#include "toolkit/core/hexconvert.h"
#include "toolkit/core/numericrange.h"

namespace Displays {

QString defaultPresetText()
{
    return hexText(DefaultPreset, PresetRange);
}

QString hexText(qint32 value, THexRange range)
{
    return intToHex(clampToRange(value, range.min, range.max));
}

qint32 hexValue(const QString &text, THexRange range)
{
    return hexToInt(text).value_or(range.min);
}

} // namespace Displays
