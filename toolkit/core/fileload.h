#pragma once

#include "toolkit/core/imagebuffer.h"

// Qt
#include <QString>
#include <QtGlobal>
// POSIX
#include <sys/stat.h>

// Reads the whole regular file at path (a symbolic link to one is fine) into a new buffer.
// Anything else (folder, named pipe, socket, device) is refused before a byte is read, and
// nothing here can block on it. A file larger than maxSize bytes, also one that grows beyond
// it while it is read, is refused as well.
//
// The buffer is a copy of the bytes read: what another program writes to the file later, or a
// truncation, does not reach it. Throws TFileOpenError, TFileReadError or TOutOfMemoryError.
TImageBuffer loadFile(const QString &path, qint64 maxSize);

// A regular file open for reading, with its status as fstat gave it right after the open.
class TOpenedFile
{
public:
    explicit TOpenedFile(int fd) : FFd(fd) {}
    TOpenedFile(TOpenedFile &&other) noexcept;
    TOpenedFile(const TOpenedFile &) = delete;
    TOpenedFile &operator=(const TOpenedFile &) = delete;
    ~TOpenedFile();

    int fd() const { return FFd; }

    struct stat status{};

private:
    int FFd;
};

// Opens the file at path for reading with the checks of loadFile: only a regular file (a
// symbolic link to one is fine) of at most maxSize bytes, and nothing that could block or act
// on its own is opened. Throws TFileOpenError.
TOpenedFile openRegularFile(const QString &path, qint64 maxSize);
