// SPDX-License-Identifier: MIT
#include "toolkit/core/takenoutput.h"

#include "toolkit/core/nativename.h"

// POSIX
#include <sys/stat.h>

bool isOutputTaken(const QString &path)
{
    // lstat does not follow a link, so a dangling one counts as taken too.
    struct stat status = {};
    return lstat(encodeNativeName(path).constData(), &status) == 0;
}
