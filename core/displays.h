// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/floatconvert.h"

// Qt
#include <QString>
#include <QtGlobal>

// What the window's displays hold and propose, in one place for the window, the command line and
// the tests' fake front end, so that every front end shows and reads back the same texts.
namespace Displays {

// A hexadecimal display's bounds; equal bounds mean no range, so any 32-bit pattern is shown.
struct THexRange
{
    qint32 min;
    qint32 max;
};

inline constexpr THexRange PresetRange{0, 255};
inline constexpr THexRange AddressRange{0, 2147483647};
inline constexpr THexRange ByteRange{0, 255};
inline constexpr THexRange FourBytesRange{0, 0};

// The most digits a user may type into a display; the four bytes take any length.
inline constexpr int PresetMaxLength = 2;
inline constexpr int AddressMaxLength = 8;
inline constexpr int ByteMaxLength = 2;

// The float display's settings, which the window gives its float edit and every other front end
// formats with: the general format with 12 significant digits (Digits at the edit's default),
// values nearer to zero than 1E-12 shown as 0, and no range (equal bounds).
struct TFloatDisplayFormat
{
    TFloatFormat format;
    int precision;
    int digits;
    double vsn;
    double min;
    double max;
};

inline constexpr TFloatDisplayFormat FloatDisplay{
    .format = ffGeneral, .precision = 12, .digits = 3, .vsn = 1E-12, .min = 0, .max = 0};

// The float display's text for a value, snapped and formatted as FloatDisplay says, with the
// locale's decimal separator. A NaN throws TInvalidOpError, as the float edit does.
QString floatText(double value);

// The byte that FixMe writes unless the user sets another preset.
inline constexpr qint32 DefaultPreset = 0x40;

// How to read the located byte, as the window's two hints tell it: 49 (hexadecimal) and higher
// is a stuck animation, 40 to 48 a working one, anything below neither.
inline constexpr qint32 StuckFrom = 0x49;
inline constexpr qint32 WorkingFrom = 0x40;

enum class TVerdict
{
    Stuck,
    Working,
    Unknown,
};

TVerdict verdictOf(qint32 byte);

// "stuck animation", "working animation" or "unknown".
QString verdictText(TVerdict verdict);

// The output display proposes the copy beside the savegame, named this prefix and its name.
inline constexpr char OutputPrefix[] = "TNR_";

// The preset display's text for the default preset, "40".
QString defaultPresetText();

// A display's text for a value: clamped to the range, in upper-case hexadecimal.
QString hexText(qint32 value, THexRange range);
// The value a display's text reads as: a text that is no hexadecimal number reads as the
// range's minimum, as in the hex spin edit; the text is not clamped on reading.
qint32 hexValue(const QString &text, THexRange range);

} // namespace Displays
