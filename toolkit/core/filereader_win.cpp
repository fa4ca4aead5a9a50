// SPDX-License-Identifier: MIT
// The Windows half of the reader's calls: see filecalls.h. Every name goes to the wide calls
// with the \\?\ prefix (widepath_win.h), so that names beyond MAX_PATH and names that are no
// valid text are opened as given, and error numbers are system error codes (GetLastError's).
#include "toolkit/core/filecalls.h"
#include "toolkit/core/filestatus_win.h"
#include "toolkit/core/widepath_win.h"

// C++
#include <algorithm>
// Windows
#include <windows.h>

namespace {

// What one ReadFile is asked for at most: its count is 32 bits.
constexpr qint64 ReadPiece = qint64(1) << 30;
// FILETIME counts 100-nanosecond ticks.
constexpr qint64 TicksPerSecond = 10'000'000;

HANDLE handleOf(FileCalls::THandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

quint64 joined(DWORD high, DWORD low)
{
    return (quint64(high) << 32) | low;
}

} // namespace

TFileStatus fileStatusOf(const BY_HANDLE_FILE_INFORMATION &information)
{
    TFileStatus status;
    // The volume's serial number and the file's index on it: what st_dev and st_ino are on
    // POSIX. (The C runtime's stat gives 0 for the inode, and another device than fstat.)
    status.identity = {quint64(information.dwVolumeSerialNumber),
                       joined(information.nFileIndexHigh, information.nFileIndexLow)};
    status.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                      ? TFileKind::Folder
                      : TFileKind::Regular;
    status.size = qint64(joined(information.nFileSizeHigh, information.nFileSizeLow));
    const auto ticks = qint64(joined(information.ftLastWriteTime.dwHighDateTime,
                                     information.ftLastWriteTime.dwLowDateTime));
    status.modified = {ticks / TicksPerSecond, ticks % TicksPerSecond * 100};
    // The read-only attribute is all Windows has of POSIX's bits; what a copy keeps of the
    // rest is its folder's ACL.
    status.permissions =
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return status;
}

int fileStatusOfHandle(HANDLE handle, TFileStatus &status)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        status = {};
        status.kind = TFileKind::Device;
        return 0;
    case FILE_TYPE_PIPE:
        status = {};
        status.kind = TFileKind::NamedPipe;
        return 0;
    default:
        if (const DWORD error = GetLastError(); error != NO_ERROR)
            return int(error);
        status = {};
        status.kind = TFileKind::Other;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information) == 0)
        return int(GetLastError());
    status = fileStatusOf(information);
    return 0;
}

namespace FileCalls {

int statusOfName(const QString &path, TFileStatus &status)
{
    // Opened for its attributes only, which no other program's sharing refuses, with reparse
    // points followed as an open follows them; a folder opens only with backup semantics.
    const HANDLE handle = CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    const int error = fileStatusOfHandle(handle, status);
    CloseHandle(handle);
    return error;
}

bool entryExists(const QString &path)
{
    // The entry itself: a reparse point is not followed, so a dangling link is there too.
    if (GetFileAttributesW(systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    // Found, but not to be looked at: a file held open by another program without sharing.
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

int openForReading(const QString &path, THandle &handle)
{
    // Shared for reading only: a file that another program holds open for writing (the game
    // saving it, say), or to rename or delete it, is refused here rather than read half
    // written, and none may write, rename or delete it while it is read.
    const HANDLE opened = CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    handle = reinterpret_cast<THandle>(opened);
    return 0;
}

int statusOfOpen(THandle handle, TFileStatus &status)
{
    return fileStatusOfHandle(handleOf(handle), status);
}

qint64 readAt(THandle handle, char *buffer, qint64 count, qint64 offset)
{
    // The offset travels with the call, so that threads reading the same handle at once do
    // not move each other's position.
    OVERLAPPED at{};
    at.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD delivered = 0;
    if (ReadFile(handleOf(handle), buffer, DWORD(std::min(count, ReadPiece)), &delivered, &at) != 0)
        return qint64(delivered);
    const DWORD error = GetLastError();
    return error == ERROR_HANDLE_EOF ? 0 : -qint64(error);
}

bool reportsTrueSize(THandle, const TFileStatus &status)
{
    // Windows has no files that make their contents as they are read; an empty one is read to
    // its end all the same, as on POSIX.
    return status.size != 0;
}

void adviseSequential(THandle)
{}

void close(THandle handle)
{
    CloseHandle(handleOf(handle));
}

} // namespace FileCalls
