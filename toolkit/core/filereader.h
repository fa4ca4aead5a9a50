// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/fileidentity.h"
#include "toolkit/core/fileload.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <memory>

// A regular file read in place, piece by piece, as it was when it was opened: its size then
// decides where it ends, and a file that turns out to have changed since (fewer bytes than that
// size, or another device, inode, size or modification time) is an error, never read as if it
// were whole.
class TFileReader
{
public:
    // Opens the file with loadFile's checks; on an error the reader holds what it held before.
    // Throws TFileOpenError.
    void open(const QString &path, qint64 maxSize);
    bool isOpen() const { return FFile != nullptr; }
    void close() { FFile.reset(); }

    const QString &path() const { return FPath; }
    qint64 size() const { return FFile ? qint64(FFile->status().st_size) : 0; }
    bool reportsTrueSize() const { return FFile->reportsTrueSize(); }
    // Whether the file takes less room on disk than its size: it has holes, and its copy may
    // have them too.
    bool hasHoles() const
    {
        return FFile && qint64(FFile->status().st_blocks) * 512 < qint64(FFile->status().st_size);
    }
    // Which file was opened, for a save in place and the permission bits of a copy.
    TLoadedFile loadedFile() const;

    // Reads the count bytes at offset, which lie inside size(), into buffer. Throws
    // TFileReadError when they cannot be read or the file ends before them.
    void readAt(qint64 offset, char *buffer, qint64 count) const;

    // Throws TFileReadError when the open file, or the file its path names now, differs from
    // the one opened in device, inode, size or modification time.
    void checkUnchanged() const;

    // The error for a file that changed while it was read.
    [[noreturn]] void throwChanged() const;

private:
    std::unique_ptr<TRegularFile> FFile;
    QString FPath;
};
