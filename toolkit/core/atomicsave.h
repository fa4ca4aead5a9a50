#pragma once

#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <functional>

// Writes size bytes from data to a new file that takes the name path only when every byte is
// on disk, so that a failed save leaves the path exactly as it was and no temporary file
// behind.
//
// The copy is written to an unnamed temporary file in the path's folder (or, on a file system
// without those, to a hidden named one beside it), flushed with fdatasync, then given its name,
// and the folder is flushed too. With KeepExisting it takes the name only if the name is still
// free at that moment; with ReplaceExisting it replaces a regular file there, taking over its
// permission bits, and follows a symbolic link to the file it names. Throws TFileWriteError,
// or TFileExistsError when KeepExisting finds the name taken.
void saveFileAtomically(const QString &path, const char *data, qint64 size, TReplaceMode mode);

// Appends size bytes at data to the copy; throws TFileWriteError.
using TCopyAppend = std::function<void(const char *data, qint64 size)>;
// Hands the copy's bytes, in order, to append; an exception it throws abandons the save, which
// then leaves the path as it was, and goes on to the caller.
using TCopyProducer = std::function<void(const TCopyAppend &append)>;

// The same save, with the copy's bytes coming from produce instead of one block of memory: a
// copy of a large file passes through a small buffer.
void saveFileAtomically(const QString &path, const TCopyProducer &produce, TReplaceMode mode);

// For tests only; production code never sets them.
struct TSaveTestHooks
{
    // Runs once the copy is complete on disk, right before it is given its name: a test can
    // play another program that creates the output meanwhile.
    std::function<void()> beforeNaming;
    // Takes the way of file systems without unnamed temporary files.
    bool withoutUnnamedTemporary = false;
};
TSaveTestHooks &saveTestHooks();
