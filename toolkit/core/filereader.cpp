// SPDX-License-Identifier: MIT
#include "toolkit/core/filereader.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/systemmessage.h"

// C++
#include <utility>

namespace {

using TKind = TFileFault::TKind;

[[noreturn]] void throwOpenError(const QString &path, int error)
{
    throw TFileOpenError(TFileFault{TKind::CannotOpen, path, systemMessage(error)});
}

[[noreturn]] void throwTooLargeFile(const QString &path, qint64 maxSize)
{
    throw TFileOpenError(TFileFault{TKind::TooLarge, path, QString(), maxSize});
}

void checkOpenable(const QString &path, const TFileStatus &status, qint64 maxSize)
{
    if (status.kind != TFileKind::Regular)
        throw TFileOpenError(TFileFault{TKind::NotRegular, path, fileKindText(status.kind)});
    if (status.size > maxSize)
        throwTooLargeFile(path, maxSize);
}

} // namespace

void TFileReader::open(const QString &path, qint64 maxSize)
{
    // Looked at by name first, so that a device is not even opened.
    TFileStatus status;
    if (const int error = FileCalls::statusOfName(path, status))
        throwOpenError(path, error);
    checkOpenable(path, status, maxSize);

    // The entry may have been swapped since, for a named pipe without a writer, say, whose
    // open would wait for ever: the open does not block, and what it opened is checked again.
    // A regular file reads the same without blocking.
    TFileReader opened;
    if (const int error = FileCalls::openForReading(path, opened.FHandle))
        throwOpenError(path, error);
    if (const int error = FileCalls::statusOfOpen(opened.FHandle, status))
        throwOpenError(path, error);
    checkOpenable(path, status, maxSize);
    opened.FPath = path;
    opened.FOpened = status;
    opened.FTrueSize = FileCalls::reportsTrueSize(opened.FHandle, status);
    swap(opened);
}

void TFileReader::close()
{
    if (isOpen())
        FileCalls::close(std::exchange(FHandle, FileCalls::NoHandle));
}

void TFileReader::adviseSequential() const
{
    FileCalls::adviseSequential(FHandle);
}

qint64 TFileReader::readSome(qint64 offset, char *buffer, qint64 count) const
{
    const qint64 delivered = FileCalls::readAt(FHandle, buffer, count, offset);
    if (delivered < 0)
        throwReadError(int(-delivered));
    return delivered;
}

void TFileReader::readAt(qint64 offset, char *buffer, qint64 count) const
{
    while (count > 0) {
        const qint64 delivered = readSome(offset, buffer, count);
        if (delivered == 0)
            throwChanged();
        buffer += delivered;
        offset += delivered;
        count -= delivered;
    }
}

void TFileReader::checkUnchanged() const
{
    // Looked at by its name: a file renamed over it while it was read is another savegame, and
    // where the name still leads to the open file (its device and inode), its size and
    // modification time are the open file's own, so that one look tells both.
    TFileStatus now;
    if (FileCalls::statusOfName(FPath, now) != 0 || !sameContents(now, FOpened))
        throwChanged();
}

void TFileReader::throwChanged() const
{
    throw TFileReadError(TFileFault{TKind::Changed, FPath});
}

void TFileReader::throwReadError(int error) const
{
    throw TFileReadError(TFileFault{TKind::CannotRead, FPath, systemMessage(error)});
}

void TFileReader::throwTooLarge(qint64 maxSize) const
{
    throwTooLargeFile(FPath, maxSize);
}

void TFileReader::swap(TFileReader &other) noexcept
{
    std::swap(FHandle, other.FHandle);
    std::swap(FPath, other.FPath);
    std::swap(FOpened, other.FOpened);
    std::swap(FTrueSize, other.FTrueSize);
}
