// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <bit>
// Windows
#include <windows.h>

bool mayRunOnSeveralProcessors()
{
    static const bool several = [] {
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        // The mask covers the process's processor group, which is where its threads run.
        return GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 &&
               std::popcount(static_cast<unsigned long long>(process)) > 1;
    }();
    return several;
}
