// SPDX-License-Identifier: MIT
#include "core/savegamelocator.h"

#include "core/savegamefrontend.h"
#include "core/savegamesource.h"
#include "toolkit/core/beepsounds.h"
#include "toolkit/core/memorystream.h"

// C++
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

const char Signature[] = "TES4SAVEGAME";
constexpr qint32 SignatureSize = 12;

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool isSignature(const char (&buffer)[SignatureSize + 1])
{
    for (qint32 i = 0; i < SignatureSize; ++i)
        if (upperAscii(buffer[i]) != upperAscii(Signature[i]))
            return false;
    return true;
}

// The search and the walk of one load. Positions are 64-bit: a walk near the end of a large
// image may run past 2147483647, and only the address display narrows it.
class TByteLocator
{
public:
    TByteLocator(TSavegameFrontEnd &frontEnd, TSavegameSource &saveData)
        : FFrontEnd(frontEnd), FSaveData(saveData), FSaveSize(frontEnd.saveSize())
    {}

    bool LocateByte();

private:
    void SkipNameList(qint32 count);

    // Zeroes the scratch value and reads count bytes into it, so that a short read leaves the
    // missing bytes 0 and a 1- or 2-byte value comes out zero-extended.
    quint32 readScratch(qint32 count);

    TSavegameFrontEnd &FFrontEnd;
    TSavegameSource &FSaveData;
    const qint32 FSaveSize;
    std::array<unsigned char, 4> FScratch{};
};

// Sounds the question beep and shows text in a box titled "TNR Error"; true when it was closed
// with OK.
bool ShowError(TSavegameFrontEnd &frontEnd, const QString &text)
{
    frontEnd.messageBeep(MB_ICONQUESTION);
    return frontEnd.showMessage(text, QStringLiteral("TNR Error"));
}

// Shows a failed load's status and its error box.
TLoadOutcome reportFailure(TSavegameFrontEnd &frontEnd, TLoadOutcome outcome)
{
    frontEnd.setStatus(statusText(outcome));
    ShowError(frontEnd, statusText(outcome));
    return outcome;
}

bool TByteLocator::LocateByte()
{
    // Every start from the position behind the signature up to the last one below FSaveSize is
    // tried in turn, and the first at which the whole marker stands inside the image wins. The
    // walk resumes one byte behind that start.
    const qint64 from = FSaveData.position();
    const qint64 start = from < FSaveSize ? FSaveData.findMarker(from) : -1;
    if (start < 0 || start >= FSaveSize)
        return false;
    const qint64 resumePosition = start + 1;

    // The walk behind the marker, from the byte three before the position after its first
    // letter (the name list's count): the name list (count, then each name as a length byte and
    // its text), 40 bytes, the entry count (2 bytes) and its 8-byte entries, then the block
    // length (2 bytes) and the block, whose last byte is the one located. Counts and lengths are
    // little-endian and read zero-extended; nothing is read past the end of the image.
    FSaveData.seek(resumePosition - 3, TSeekOrigin::Beginning);
    SkipNameList(qint32(readScratch(1)));
    FSaveData.seek(40, TSeekOrigin::Current);
    const quint32 entryCount = readScratch(2);
    FSaveData.seek(qint64(entryCount) * 8, TSeekOrigin::Current);
    const quint32 blockLength = readScratch(2);
    FSaveData.seek(qint64(blockLength) - 1, TSeekOrigin::Current);

    // The address display holds 0..2147483647; a walk that ran past that shows the limit.
    const qint64 address = FSaveData.position();
    FFrontEnd.setAddress(qint32(std::clamp<qint64>(address, 0, TMemoryStream::MaxSize)));
    FFrontEnd.setByteValue(qint32(readScratch(1)));

    // The four bytes that end at the byte just read, or at the address when nothing was read.
    FSaveData.seek(-4, TSeekOrigin::Current);
    const quint32 fourBytes = readScratch(4);
    FFrontEnd.setFloatValue(double(std::bit_cast<float>(fourBytes)));
    FFrontEnd.setFourBytes(std::bit_cast<qint32>(fourBytes));
    return true;
}

// The names are passed by reading them, not by seeking past them: a read stops at the end of
// the image and a seek does not, so in a savegame cut short inside its name list the position,
// and with it the address shown, stays at the end.
void TByteLocator::SkipNameList(qint32 count)
{
    // A name is read whole, in one read: a source that reads a file pays for each call.
    std::array<char, 255> discarded{};
    for (qint32 name = 0; name < count; ++name) {
        const quint32 length = readScratch(1);
        FSaveData.read(discarded.data(), qint32(length));
    }
}

quint32 TByteLocator::readScratch(qint32 count)
{
    std::memset(FScratch.data(), 0, FScratch.size());
    FSaveData.read(FScratch.data(), count);
    return quint32(FScratch[0]) | quint32(FScratch[1]) << 8 | quint32(FScratch[2]) << 16 |
           quint32(FScratch[3]) << 24;
}

} // namespace

TLoadOutcome locateSavegameByte(TSavegameFrontEnd &frontEnd, TMemoryStream &image)
{
    TImageSource source(image);
    return locateSavegameByte(frontEnd, source);
}

TLoadOutcome locateSavegameByte(TSavegameFrontEnd &frontEnd, TSavegameSource &saveData)
{
    saveData.load(frontEnd.openPath());
    frontEnd.setSaveSize(qint32(saveData.size()));
    // Every display starts from 0, so that a load that locates nothing shows no value of the
    // savegame before it.
    frontEnd.setAddress(0);
    frontEnd.setByteValue(0);
    frontEnd.setFourBytes(0);
    frontEnd.setFloatValue(0);

    char signature[SignatureSize + 1] = {};
    if (saveData.read(signature, SignatureSize) < SignatureSize)
        return reportFailure(frontEnd, TLoadOutcome::CouldNotReadFiletype);
    signature[SignatureSize] = '\0';
    if (!isSignature(signature))
        return TLoadOutcome::NotASavegame;

    if (!TByteLocator(frontEnd, saveData).LocateByte())
        return reportFailure(frontEnd, TLoadOutcome::DataNotFound);
    frontEnd.setFixMeEnabled(true);
    frontEnd.setStatus(statusText(TLoadOutcome::Found));
    return TLoadOutcome::Found;
}
