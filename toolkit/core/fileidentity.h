// SPDX-License-Identifier: MIT
#pragma once

// POSIX
#include <sys/types.h>

// Which file a name leads to: the same device and inode is the same file.
struct TFileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The file an image was loaded from, as it was when it was opened.
struct TLoadedFile
{
    TFileIdentity identity;
    mode_t mode = 0; // the whole st_mode
};
