// SPDX-License-Identifier: MIT
#include "toolkit/core/pathstatus.h"

#include "toolkit/core/widepath_win.h"

// C++
#include <optional>
// Windows
#include <windows.h>

namespace {

struct TEntry
{
    DWORD attributes = 0;
    DWORD type = FILE_TYPE_UNKNOWN; // FILE_TYPE_DISK for a file or folder on a disk
};

// What the path leads to, reparse points followed as the system follows them when it opens the
// path; nothing when nothing is there.
std::optional<TEntry> entryAt(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // No access asked for: only the entry's information is read, and a folder opens only with
    // backup semantics.
    const HANDLE handle = CreateFileW(systemPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    TEntry entry;
    entry.type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information) != 0)
        entry.attributes = information.dwFileAttributes;
    CloseHandle(handle);
    return entry;
}

} // namespace

bool pathExists(const QString &path)
{
    return entryAt(path).has_value();
}

bool isFolder(const QString &path)
{
    const std::optional<TEntry> entry = entryAt(path);
    return entry && (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isRegularFile(const QString &path)
{
    const std::optional<TEntry> entry = entryAt(path);
    return entry && entry->type == FILE_TYPE_DISK &&
           (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int folderWriteError(const QString &)
{
    return 0;
}
