// SPDX-License-Identifier: MIT
#include "toolkit/core/pathsplit.h"

qsizetype lastPathSeparator(const QString &path)
{
    // "a/b" gives 1; a path without a slash gives -1.
    return path.lastIndexOf(u'/');
}
