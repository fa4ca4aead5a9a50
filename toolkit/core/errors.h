// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/filefault.h"

// Qt
#include <QByteArray>
#include <QString>
// C++
#include <exception>

// The error types the system raises. Each carries the text that the application's error box
// shows; nothing below the window catches them except where a caller says so. An error about a
// file also carries what happened as values (fault()), for a caller that words it otherwise.
class TError : public std::exception
{
public:
    explicit TError(QString message);
    // The message is the window's text for the fault.
    explicit TError(TFileFault fault);

    const QString &message() const noexcept { return FMessage; }
    // Of an error about a file; its kind is None for any other.
    const TFileFault &fault() const noexcept { return FFault; }
    const char *what() const noexcept override;

private:
    QString FMessage;
    QByteArray FUtf8;
    TFileFault FFault;
};

// A file that cannot be opened for reading, is no regular file, or is too large to be held.
// The message is what the window's error box shows; reason, when there is one, is the system's
// account of a failed open ("No such file or directory"), which the command line adds.
class TFileOpenError : public TError
{
public:
    explicit TFileOpenError(QString message, QString reason = QString());
    explicit TFileOpenError(const TFileFault &fault);

    const QString &reason() const noexcept { return FReason; }

private:
    QString FReason;
};

// A file that was opened but could not be read in full.
class TFileReadError : public TError
{
public:
    using TError::TError;
};

// A file that could not be created, written in full or put in place.
class TFileWriteError : public TError
{
public:
    using TError::TError;
};

// A save that was told to keep an existing file found its name taken, by any kind of entry,
// a dangling symbolic link included. Nothing was written at the path.
class TFileExistsError : public TFileWriteError
{
public:
    using TFileWriteError::TFileWriteError;
};

// A save in place found that its path leads to another file than the one the image was loaded
// from. Nothing was written.
class TFileChangedError : public TFileWriteError
{
public:
    using TFileWriteError::TFileWriteError;
};

// A savegame that does not fit in the memory left; the message names the file and its size.
class TOutOfMemoryError : public TError
{
public:
    using TError::TError;
};

// An arithmetic operation on a NaN, such as comparing it with a bound.
class TInvalidOpError : public TError
{
public:
    TInvalidOpError();
};

// The text that the error box, the command line and the patcher show for an error: the message
// of our own errors, "Out of memory" for exhausted memory, and the C++ library's text for the
// others.
QString errorText(const std::exception &error);
