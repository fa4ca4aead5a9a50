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
