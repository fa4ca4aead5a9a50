// SPDX-License-Identifier: MIT
#include "toolkit/core/pathsplit.h"

QString ExtractFilePath(const QString &path)
{
    // Without a separator, -1 + 1 makes this left(0), an empty folder part.
    return path.left(lastPathSeparator(path) + 1);
}

QString ExtractFileName(const QString &path)
{
    return path.mid(lastPathSeparator(path) + 1);
}
