#include "cli/clifrontend.h"

#include "toolkit/floatconvert.h"
#include "toolkit/formatsettings.h"
#include "toolkit/hexconvert.h"
#include "toolkit/numericrange.h"

// C++
#include <cmath>
#include <utility>

namespace {

// The ranges of the window's displays; MinValue equal to MaxValue means no range.
struct THexRange
{
    qint32 min;
    qint32 max;
};

constexpr THexRange presetRange{0, 255};
constexpr THexRange addressRange{0, 2147483647};
constexpr THexRange byteRange{0, 255};
constexpr THexRange fourBytesRange{0, 0};

// feBytes: no range, Precision 12 with its VSN, Digits at the default.
constexpr double floatVsn = 1E-12;
constexpr int floatPrecision = 12;
constexpr int floatDigits = 3;

QString writeHex(qint32 value, THexRange range)
{
    return intToHex(clampToRange(value, range.min, range.max));
}

// A text that is no hexadecimal number reads as MinValue, as in the hex spin edit.
qint32 readHex(const QString &text, THexRange range)
{
    return hexToInt(text).value_or(range.min);
}

} // namespace

TCliFrontEnd::TCliFrontEnd(QString openPath, QString savePath, QString presetText)
    : FOpenPath(std::move(openPath)), FSavePath(std::move(savePath)),
      FPresetText(std::move(presetText))
{}

qint32 TCliFrontEnd::preset() const
{
    return readHex(FPresetText, presetRange);
}

qint32 TCliFrontEnd::address() const
{
    return readHex(FAddressText, addressRange);
}

void TCliFrontEnd::setAddress(qint32 value)
{
    FAddressText = writeHex(value, addressRange);
}

qint32 TCliFrontEnd::byteValue() const
{
    return readHex(FByteText, byteRange);
}

void TCliFrontEnd::setByteValue(qint32 value)
{
    FByteText = writeHex(value, byteRange);
}

qint32 TCliFrontEnd::fourBytes() const
{
    return readHex(FFourBytesText, fourBytesRange);
}

void TCliFrontEnd::setFourBytes(qint32 value)
{
    FFourBytesText = writeHex(value, fourBytesRange);
}

void TCliFrontEnd::setFloatValue(double value)
{
    if (std::isnan(value)) {
        FFloatText = QStringLiteral("NAN");
        return;
    }
    FFloatText = floatToText(snapToRange(value, 0, 0, floatVsn), ffGeneral, floatPrecision,
                             floatDigits, formatSettings());
}
