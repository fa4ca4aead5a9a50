// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/fileidentity.h"
#include "toolkit/core/filekind.h"

// Qt
#include <QtGlobal>

// When a file's contents were last written, to the nanosecond.
struct TFileTime
{
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    friend bool operator==(const TFileTime &, const TFileTime &) = default;
};

// What the system tells of a file at one moment.
struct TFileStatus
{
    TFileIdentity identity;
    TFileKind kind = TFileKind::Other;
    qint64 size = 0;
    TFileTime modified;
    quint32 permissions = 0; // read, write and execute for owner, group and others (0777)
    bool hasHoles = false;   // it takes less room on disk than its size: a sparse file
};

// Two looks at a file that see the same contents, as far as the system tells: the same file,
// of the same size, last written at the same moment.
inline bool sameContents(const TFileStatus &a, const TFileStatus &b)
{
    return a.identity == b.identity && a.size == b.size && a.modified == b.modified;
}
