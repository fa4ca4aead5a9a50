// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>

// Which file a name leads to: the same device and file number is the same file.
struct TFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The file an image was loaded from, as it was when it was opened.
struct TLoadedFile
{
    TFileIdentity identity;
    quint32 permissions = 0; // read, write and execute for owner, group and others (0777)
};
