// SPDX-License-Identifier: MIT
#include "core/bytepatcher.h"

#include "core/savegamefrontend.h"
#include "core/savegamesource.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/memorystream.h"

// C++
#include <bit>
#include <exception>

namespace {

// Writes the byte at the address, then saves the image; any error comes out as an exception.
void patchAndSave(TSavegameFrontEnd &frontEnd, TSavegameSource &saveData, quint8 byte)
{
    const qint32 address = frontEnd.address();
    // A walk cut short by the end of the savegame reports an address at or past the end;
    // writing there would grow the image with bytes the savegame never held.
    if (address < 0 || address >= saveData.size())
        throw TError(QStringLiteral("The address %1 lies outside the savegame (%2 bytes)")
                         .arg(QString::number(address, 16).toUpper())
                         .arg(saveData.size()));
    frontEnd.saved(saveData.saveWithByte({.address = address, .byte = byte}, frontEnd.savePath(),
                                         frontEnd.replaceMode()));
}

} // namespace

TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd, TMemoryStream &image)
{
    TImageSource source(image);
    const TPatchOutcome outcome = patchSavegame(frontEnd, source);
    image.Clear();
    return outcome;
}

TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd, TSavegameSource &source)
{
    frontEnd.setByteValue(frontEnd.preset());
    const auto byte = quint8(frontEnd.byteValue());

    TPatchOutcome outcome = TPatchOutcome::WriteSuccess;
    try {
        patchAndSave(frontEnd, source, byte);
    } catch (const std::exception &error) {
        frontEnd.writeFailed(error);
        outcome = TPatchOutcome::WriteFailed;
    }
    frontEnd.setStatus(statusText(outcome));

    const quint32 patched = (quint32(frontEnd.fourBytes()) & 0x00FFFFFFu) | quint32(byte) << 24;
    frontEnd.setFourBytes(std::bit_cast<qint32>(patched));
    frontEnd.setFloatValue(double(std::bit_cast<float>(patched)));
    frontEnd.setFixMeEnabled(false);
    frontEnd.setSaveEnabled(false);
    return outcome;
}
