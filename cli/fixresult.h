#pragma once

// Qt
#include <QString>
#include <QtGlobal>

// What fix did with one savegame.
enum class TFixOutcome
{
    NotLocated,     // the byte was not found; loadText says why
    ReadError,      // the file could not be read; loadText is the error
    AlreadyWorking, // a working byte and no --all: nothing written
    UnknownByte,    // neither stuck nor working and no --all: skipped
    OutputExists,   // the output exists and may not be replaced
    OutputIsFolder, // the output names a folder
    Written,
    WriteFailed, // writeError says why
};

struct TFixResult
{
    TFixOutcome outcome = TFixOutcome::NotLocated;
    QString file;
    QString loadText;
    QString output;
    qint32 byte = 0; // the byte found, for AlreadyWorking and UnknownByte
    QString writeError;
    // The patched values, for Written and WriteFailed.
    qint32 fourBytes = 0;
    QString fourBytesText;
    QString floatText;

    bool succeeded() const
    {
        return outcome == TFixOutcome::Written || outcome == TFixOutcome::AlreadyWorking;
    }
};
