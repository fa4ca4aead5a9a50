// SPDX-License-Identifier: MIT
#include "core/textfrontend.h"

#include "toolkit/core/errors.h"

// C++
#include <utility>

using namespace Displays;

// Keeps each display as text only: setters format the number and getters parse that text again, so
// a value read back is the one shown. A failed write leaves its reason and whether the output name
// was taken.
TTextFrontEnd::TTextFrontEnd(TFrontEndTexts texts) : FTexts(std::move(texts))
{}

void TTextFrontEnd::writeFailed(const std::exception &error)
{
    FWriteError = errorText(error);
    // Any other error sets this back to false, so it describes the latest failure only.
    FOutputExisted = dynamic_cast<const TFileExistsError *>(&error) != nullptr;
}

qint32 TTextFrontEnd::preset() const
{
    return hexValue(FTexts.presetText, PresetRange);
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

// The Displays:: qualifier is needed because the member floatText() hides the conversion function.
void TTextFrontEnd::setFloatValue(double value)
{
    // A NaN throws before the text changes.
    FFloatText = Displays::floatText(value);
}
