// SPDX-License-Identifier: MIT
#include "toolkit/core/pathsplit.h"

qsizetype lastPathSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        // For "C:a.sav" this stops at 1, so the folder part is "C:".
        if (path[i] == u'\\' || path[i] == u'/' || path[i] == u':')
            return i;
    }
    return -1;
}
