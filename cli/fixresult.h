// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What fix did, or in a dry run would do, with one savegame.
enum class TFixOutcome
{
    NotLocated,      // the byte was not found; loadText says why
    ReadError,       // the file could not be read; loadProblem says why
    CutShort,        // the savegame ends before its byte: nothing to patch, whatever the options
    AlreadyWorking,  // a working byte and no --all: nothing written
    UnknownByte,     // neither stuck nor working and no --all: skipped
    AlreadyRepaired, // the output holds exactly the bytes this run would write: done
    OutputDiffers,   // the output is a file with other bytes and may not be replaced
    OutputExists,    // something else stands at the output, or came there while the copy was
                     // written, and may not be replaced
    OutputIsFolder,  // the output names a folder
    UntrustedLink,   // the output is another user's symbolic link in a shared folder, which the
                     // save does not follow
    RepairedCopy,    // the savegame is the copy of another one (other): no copy of a copy
    SameCopy,        // another savegame (other) would get the same copy: neither is written
    Written,
    WriteFailed, // writeError says why
};

struct TFixResult
{
    TFixOutcome outcome = TFixOutcome::NotLocated;
    bool dryRun = false; // nothing was written; Written and WriteFailed say what would happen
    QString file;
    QString loadText;    // for NotLocated: the locator's status
    QString loadProblem; // for ReadError: the error, without the file's name
    QString output;
    QString other;      // for RepairedCopy and SameCopy
    qint32 address = 0; // where the byte is, once located
    qint32 size = 0;    // of the savegame, once located
    qint32 byte = 0;    // the byte found, or for Written the byte written
    QString writeError;
    QStringList notKept; // for Written: what the replaced file had that the copy has not
    // The patched values, for Written but in a dry run.
    qint32 fourBytes = 0;
    QString fourBytesText;
    QString floatText;

    bool succeeded() const
    {
        return outcome == TFixOutcome::Written || outcome == TFixOutcome::AlreadyWorking ||
               outcome == TFixOutcome::AlreadyRepaired || outcome == TFixOutcome::RepairedCopy;
    }
    // Skipped on purpose, with a reason, rather than failed.
    bool skipped() const
    {
        return outcome == TFixOutcome::CutShort || outcome == TFixOutcome::UnknownByte ||
               outcome == TFixOutcome::OutputDiffers || outcome == TFixOutcome::OutputExists ||
               outcome == TFixOutcome::OutputIsFolder || outcome == TFixOutcome::UntrustedLink ||
               outcome == TFixOutcome::SameCopy;
    }
};
