// SPDX-License-Identifier: MIT
#include "toolkit/core/pagememory.h"

// Windows
#include <windows.h>

std::size_t systemPageSize()
{
    SYSTEM_INFO information{};
    GetSystemInfo(&information);
    return information.dwPageSize;
}

// Committed pages are zero and take memory only when first touched. VirtualAlloc's blocks start
// on its allocation granularity (64 KiB); large pages need a privilege, so none are asked for.
char *allocatePages(std::size_t length)
{
    return static_cast<char *>(
        VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void freePages(char *block, std::size_t)
{
    VirtualFree(block, 0, MEM_RELEASE);
}
