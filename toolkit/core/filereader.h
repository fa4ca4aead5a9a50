// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/filecalls.h"
#include "toolkit/core/fileidentity.h"
#include "toolkit/core/filestatus.h"

// Qt
#include <QString>
#include <QtGlobal>

// The one way a savegame, or a copy to compare with, is read: a regular file read in place, as
// it was when it was opened. Its size then decides where it ends, and a file that turns out to
// have changed since (fewer bytes than that size, or another device, inode, size or
// modification time, for the open file or the file its name leads to now) is an error, never
// read as if it were whole.
//
// Only a regular file (a symbolic link to one is fine) is opened: anything else (folder, named
// pipe, socket, device) is refused by its name before it is opened, since opening a device can
// act on its own (a tape rewinds, a serial line is raised), and nothing here can block on it.
class TFileReader
{
public:
    TFileReader() = default;
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;
    ~TFileReader() { close(); }

    // Opens the regular file at path of at most maxSize bytes; on an error the reader holds
    // what it held before. Throws TFileOpenError.
    void open(const QString &path, qint64 maxSize);
    bool isOpen() const { return FHandle != FileCalls::NoHandle; }
    void close();

    const QString &path() const { return FPath; }
    // The size when it was opened; 0 once closed.
    qint64 size() const { return isOpen() ? FOpened.size : 0; }
    // False for the system's own files (/proc, /sys), which make their contents as they are
    // read: their size says nothing about it, and they are read to their end.
    bool reportsTrueSize() const { return FTrueSize; }
    // Whether the file has holes, which its copy may keep.
    bool hasHoles() const { return isOpen() && FOpened.hasHoles; }
    // Which file was opened, for a save in place and the permission bits of a copy.
    TLoadedFile loadedFile() const { return {FOpened.identity, FOpened.permissions}; }
    // Tells the system the file is read from its start to its end.
    void adviseSequential() const;

    // Reads up to count bytes at offset into buffer: fewer only at the end of the file, none at
    // or past it. Returns the count read. Any thread may read at once. Throws TFileReadError.
    qint64 readSome(qint64 offset, char *buffer, qint64 count) const;
    // Reads the count bytes at offset, which lie inside size(), into buffer. Throws
    // TFileReadError when they cannot be read or the file ends before them.
    void readAt(qint64 offset, char *buffer, qint64 count) const;

    // Throws TFileReadError when the open file, or the file its path names now, differs from
    // the one opened in device, inode, size or modification time.
    void checkUnchanged() const;

    // The errors for a file that changed while it was read, for a read that failed, and for
    // a file that grew past maxSize while it was read.
    [[noreturn]] void throwChanged() const;
    [[noreturn]] void throwReadError(int error) const;
    [[noreturn]] void throwTooLarge(qint64 maxSize) const;

private:
    void swap(TFileReader &other) noexcept;

    FileCalls::THandle FHandle = FileCalls::NoHandle;
    QString FPath;
    TFileStatus FOpened;
    bool FTrueSize = true;
};
