// SPDX-License-Identifier: MIT
// Arbitrary bytes as a savegame file: loaded and located through the front-end interface and,
// when located, patched to a copy beside it. Aborts when the outcome breaks what the locator and
// the patcher promise: the status fits the file, the displays show the image's bytes, a copy has
// the savegame's size and differs from it only in the located byte, nothing is written for an
// address outside the image, the savegame stays as it was and no temporary file is left.

#include "core/bytepatcher.h"
#include "core/savegamelocator.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzfrontend.h"
#include "toolkit/core/errors.h"

// Qt
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
// C++
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

const QString SaveName = QStringLiteral("save.ess");
const QString CopyName = QStringLiteral("TNR_save.ess");

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    fuzzCheck(file.open(QIODevice::ReadOnly), "a file written by the run can be read");
    return file.readAll();
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(bytes) == bytes.size() && file.flush(),
              "the input can be written to the temporary folder");
}

QStringList folderEntries()
{
    QStringList entries =
        QDir(fuzzFolder().path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether text stands at offset, letters a-z compared without regard to case.
bool standsAt(const QByteArray &bytes, qsizetype offset, const char *text)
{
    for (qsizetype i = 0; text[i] != '\0'; ++i)
        if (offset + i >= bytes.size() || upperAscii(bytes[offset + i]) != text[i])
            return false;
    return true;
}

TLoadOutcome expectedOutcome(const QByteArray &bytes)
{
    if (bytes.size() < 12)
        return TLoadOutcome::CouldNotReadFiletype;
    if (!standsAt(bytes, 0, "TES4SAVEGAME"))
        return TLoadOutcome::NotASavegame;
    for (qsizetype offset = 12; offset < bytes.size(); ++offset)
        if (standsAt(bytes, offset, "OBLIVION.ESM"))
            return TLoadOutcome::Found;
    return TLoadOutcome::DataNotFound;
}

bool insideImage(qint32 address, const QByteArray &bytes)
{
    return address >= 0 && address < bytes.size();
}

// Returns whether the byte was located, so that FixMe may run. The outcome is empty when the
// float display refused the four bytes and the load ended with its error.
bool checkLocate(const TFuzzFrontEnd &frontEnd, const QByteArray &input,
                 std::optional<TLoadOutcome> outcome)
{
    const TLoadOutcome expected = expectedOutcome(input);
    const bool nanRefused = !outcome;
    fuzzCheck(!nanRefused || expected == TLoadOutcome::Found,
              "only a located byte hands four bytes to the float display");
    fuzzCheck(nanRefused || *outcome == expected, "the load's outcome fits the file");
    fuzzCheck(frontEnd.isFixMeEnabled() == (expected == TLoadOutcome::Found && !nanRefused),
              "FixMe is enabled exactly when the byte was located");
    const QString status = nanRefused ? QString() : statusText(*outcome);
    fuzzCheck(frontEnd.status() == status,
              "the status shows the outcome, nothing where the float was refused");
    switch (expected) {
    case TLoadOutcome::CouldNotReadFiletype:
    case TLoadOutcome::DataNotFound:
        fuzzCheck(frontEnd.messageCount() == 1 && frontEnd.lastMessage() == status,
                  "a failed load shows its status in one box");
        return false;
    case TLoadOutcome::NotASavegame:
        fuzzCheck(frontEnd.status().isEmpty() && frontEnd.messageCount() == 0,
                  "a file without the signature ends the load silently");
        return false;
    case TLoadOutcome::Found:
        break;
    }
    fuzzCheck(frontEnd.messageCount() == 0, "a located byte shows no box");

    const qint32 address = frontEnd.address();
    const auto shown = quint8(frontEnd.byteValue());
    fuzzCheck(shown == (insideImage(address, input) ? quint8(input[address]) : 0),
              "the byte display shows the image's byte at the address, 0 past the end");
    // Past the end the four bytes are the last ones before the address instead.
    fuzzCheck(nanRefused || !insideImage(address, input) ||
                  quint32(frontEnd.fourBytes()) >> 24 == shown,
              "the four bytes end with the located byte");
    return !nanRefused;
}

// The outcome is empty when the float display refused the patched four bytes; the failures the
// patcher was told of stand in for it then.
void checkPatch(const TFuzzFrontEnd &frontEnd, const QByteArray &input, qint32 address,
                const QString &copyPath, std::optional<TPatchOutcome> outcome)
{
    const bool copied = QFile::exists(copyPath);
    fuzzCheck(!outcome || frontEnd.status() == statusText(*outcome),
              "the status shows the patch's outcome");
    const bool written =
        outcome ? *outcome == TPatchOutcome::WriteSuccess : frontEnd.writeFailures() == 0;
    if (!insideImage(address, input)) {
        fuzzCheck(!copied && !written, "nothing is written for an address outside the image");
        return;
    }
    fuzzCheck(copied && written, "an address inside the image gives a copy");
    QByteArray copy = readWhole(copyPath);
    fuzzCheck(copy.size() == input.size(), "the copy has the savegame's size");
    fuzzCheck(quint8(copy[address]) == quint8(frontEnd.preset()),
              "the copy holds the preset at the address");
    copy[address] = input[address];
    fuzzCheck(copy == input, "the copy differs from the savegame only at the address");
}

// The preset is taken from the input's last byte, so that every preset, 7F and FF among them
// (which can turn the four bytes into a NaN), is reached without changing the file's layout.
QString presetFor(const QByteArray &input)
{
    return input.isEmpty() ? Displays::defaultPresetText()
                           : QString::number(quint8(input.back()), 16).toUpper();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDir dir(fuzzFolder().path());
    const QString savePath = dir.filePath(SaveName);
    const QString copyPath = dir.filePath(CopyName);
    writeWhole(savePath, input);

    TFuzzFrontEnd frontEnd(
        {.openPath = savePath, .savePath = copyPath, .presetText = presetFor(input)});
    std::optional<TLoadOutcome> located;
    try {
        located = locateSavegameByte(frontEnd, frontEnd.saveData());
    } catch (const TInvalidOpError &) {
        // four bytes that form a NaN, as the window's float edit refuses them
    }

    if (checkLocate(frontEnd, input, located)) {
        const qint32 address = frontEnd.address();
        std::optional<TPatchOutcome> patched;
        try {
            patched = patchSavegame(frontEnd, frontEnd.saveData());
        } catch (const TInvalidOpError &) {
            // the patched four bytes form a NaN; the copy is written by then
        }
        checkPatch(frontEnd, input, address, copyPath, patched);
        fuzzCheck(!patched == (frontEnd.isFixMeEnabled() && frontEnd.saveData().Size() > 0),
                  "FixMe ends the cycle unless the patched float is refused");
    }

    fuzzCheck(readWhole(savePath) == input, "the savegame itself is never written");
    QStringList expected{SaveName};
    if (QFile::exists(copyPath))
        expected << CopyName;
    expected.sort();
    fuzzCheck(folderEntries() == expected, "no temporary file is left beside the copy");
    QFile::remove(copyPath);
    return 0;
}
