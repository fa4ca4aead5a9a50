// SPDX-License-Identifier: MIT
#include "toolkit/core/pathstatus.h"

// Whether a folder's ACL lets the caller make and rename files in it is told only by trying:
// the save tells, with the file's name.
int folderWriteError(const QString &)
{
    return 0;
}
