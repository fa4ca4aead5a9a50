// SPDX-License-Identifier: MIT
#include "toolkit/core/pathstatus.h"

#include "toolkit/core/nativename.h"

// C++
#include <cerrno>
// POSIX
#include <unistd.h>

int folderWriteError(const QString &path)
{
    // access judges by the real user and group IDs, not the effective ones.
    return access(encodeNativeName(path).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}
