// SPDX-License-Identifier: MIT
#include "toolkit/core/pathstatus.h"

#include "toolkit/core/nativename.h"

// C++
#include <cerrno>
// POSIX
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat &status)
{
    return !path.isEmpty() && stat(encodeNativeName(path).constData(), &status) == 0;
}

} // namespace

bool pathExists(const QString &path)
{
    struct stat status = {};
    return statOf(path, status);
}

bool isFolder(const QString &path)
{
    struct stat status = {};
    return statOf(path, status) && S_ISDIR(status.st_mode);
}

bool isRegularFile(const QString &path)
{
    struct stat status = {};
    return statOf(path, status) && S_ISREG(status.st_mode);
}

int folderWriteError(const QString &path)
{
    return access(encodeNativeName(path).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}
