// SPDX-License-Identifier: MIT
// Arbitrary bytes as a savegame file, located and patched once through the window's image and
// once through the command line's file reader, whose pieces and first read are made small
// enough that their boundaries fall anywhere in the input. Aborts on any difference between the
// two: the error raised, the outcomes, the status, the boxes, the displays, FixMe, the copy's bytes
// and what the patch shows.

#include "core/bytepatcher.h"
#include "core/filesource.h"
#include "core/savegamelocator.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzfrontend.h"
#include "fuzz/sidethread.h"
#include "toolkit/core/errors.h"

// Qt
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
// C++
#include <cstddef>
#include <cstdint>

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// What one run through a source showed, step by step.
struct TRun
{
    int loadOutcome = -1; // -1: an error was raised
    int patchOutcome = -1;
    QString locateError;
    QString patchError;
    QString status;
    QString shown;
    bool fixMeEnabled = false;
    int messageCount = 0;
    QString lastMessage;
    QByteArray copy;
};

QString showing(const TFuzzFrontEnd &frontEnd)
{
    return QStringList{frontEnd.addressText(), frontEnd.byteText(), frontEnd.fourBytesText(),
                       frontEnd.floatText(), QString::number(frontEnd.saveSize())}
        .join(QLatin1Char(' '));
}

// Locates the savegame at savePath through source (the image when null) and, when located,
// patches it to copyPath.
TRun runThrough(TSavegameSource *source, const QString &savePath, const QString &copyPath,
                const QString &preset)
{
    TRun run;
    TFuzzFrontEnd frontEnd({.openPath = savePath, .savePath = copyPath, .presetText = preset});
    try {
        run.loadOutcome = int(source ? locateSavegameByte(frontEnd, *source)
                                     : locateSavegameByte(frontEnd, frontEnd.saveData()));
    } catch (const TError &error) {
        run.locateError = error.message();
    }
    run.fixMeEnabled = frontEnd.isFixMeEnabled();
    if (run.fixMeEnabled) {
        run.shown = showing(frontEnd);
        try {
            run.patchOutcome = int(source ? patchSavegame(frontEnd, *source)
                                          : patchSavegame(frontEnd, frontEnd.saveData()));
        } catch (const TError &error) {
            run.patchError = error.message();
        }
        run.copy = readWhole(copyPath);
        QFile::remove(copyPath);
    }
    run.status = frontEnd.status();
    run.shown += QLatin1Char('|') + showing(frontEnd);
    run.messageCount = frontEnd.messageCount();
    run.lastMessage = frontEnd.lastMessage();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDir dir(fuzzFolder().path());
    const QString savePath = dir.filePath(QStringLiteral("save.ess"));
    const QString copyPath = dir.filePath(QStringLiteral("TNR_save.ess"));
    QFile file(savePath);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(input) == input.size() && file.flush(),
              "the input can be written to the temporary folder");
    file.close();

    // The preset from the last byte, as in the savegame target; the pieces and the first read
    // from the size, so that one input is read in pieces of 12 bytes and a longer one in
    // pieces of 60, its first read and the walk's reads of 12 to 34 bytes, and the pieces of
    // the file's start of 12 to 42 (a piece at most each), which end within its first 700.
    const QString preset =
        input.isEmpty() ? QStringLiteral("40") : QString::number(quint8(input.back()), 16);
    const TFileReadSizes sizes{.piece = 12 + qint64(size % 49),
                               .first = 12 + qint64(size / 49 % 23),
                               .nearPiece = 12 + qint64(size / 7 % 31),
                               .searchThreads = 2,
                               .runBeside = fuzzRunBeside()};
    static TFileSource smallPieces(sizes);
    TFileSource fileSource(sizes);

    const TRun image = runThrough(nullptr, savePath, copyPath, preset);
    const TRun reader = runThrough(&fileSource, savePath, copyPath, preset);
    // A source reused from an earlier input, as the command line reuses one for every file.
    const TRun reused = runThrough(&smallPieces, savePath, copyPath, preset);
    for (const TRun *other : {&reader, &reused}) {
        fuzzCheck(other->loadOutcome == image.loadOutcome &&
                      other->patchOutcome == image.patchOutcome,
                  "both sources give the same outcomes");
        fuzzCheck(other->locateError == image.locateError, "both sources raise the same error");
        fuzzCheck(other->status == image.status, "both sources report the same status");
        fuzzCheck(other->messageCount == image.messageCount &&
                      other->lastMessage == image.lastMessage,
                  "both sources show the same boxes");
        fuzzCheck(other->fixMeEnabled == image.fixMeEnabled, "both sources enable FixMe alike");
        fuzzCheck(other->shown == image.shown, "both sources show the same displays");
        fuzzCheck(other->patchError == image.patchError, "both patches raise the same error");
        fuzzCheck(other->copy == image.copy, "both sources give the same copy");
    }
    fuzzCheck(readWhole(savePath) == input, "the savegame itself is never written");
    return 0;
}
