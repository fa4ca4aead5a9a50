// SPDX-License-Identifier: MIT
// What both halves of the save share; the save itself is atomicsave_posix.cpp and
// atomicsave_win.cpp.
#include "toolkit/core/atomicsave.h"

TSaveTestHooks &saveTestHooks()
{
    static TSaveTestHooks hooks;
    return hooks;
}

TSaveReport saveFileAtomically(const QString &path, const char *data, qint64 size,
                               const TSaveOptions &options)
{
    return saveFileAtomically(
        path, [data, size](const TCopyAppend &append) { append(data, size); }, options);
}
