// SPDX-License-Identifier: MIT
#include "toolkit/core/takenoutput.h"

#include "toolkit/core/widepath_win.h"

// Windows
#include <windows.h>

bool isOutputTaken(const QString &path)
{
    // The entry's own attributes: a reparse point is not followed, a dangling one is there too.
    if (GetFileAttributesW(systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = GetLastError();
    // Found, but not to be looked at (a file another program opened without any sharing).
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
           error != ERROR_INVALID_NAME && error != ERROR_BAD_NETPATH;
}
