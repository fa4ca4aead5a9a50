// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
// POSIX
#include <sched.h>

int usableProcessorCount()
{
    static const int count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
    }();
    return count;
}
