// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
#include <bit>
// Windows
#include <windows.h>

int usableProcessorCount()
{
    static const int count = [] {
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        // The mask covers the process's processor group, which is where its threads run.
        if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0)
            return 1;
        return std::max(std::popcount(static_cast<unsigned long long>(process)), 1);
    }();
    return count;
}
