// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
// POSIX
#include <sched.h>
#if defined(__x86_64__)
// The C library's header is written in C, with C's _Bool, which GCC also takes in C++ and clang
// does not: it is C++'s bool.
#define _Bool bool // NOLINT(bugprone-reserved-identifier)
#include <sys/platform/x86.h>
#undef _Bool
#endif

int usableProcessorCount()
{
    static const int count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
    }();
    return count;
}

TVectorInstructions usableVectorInstructions()
{
#if defined(__x86_64__)
    // What the C library's loader found at the start, rather than asking the processor again:
    // each question (cpuid) costs a virtual machine an exit to its host, some microseconds.
    static const TVectorInstructions found{
        CPU_FEATURE_ACTIVE(AVX2),
        CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW)};
    return found;
#else
    return {};
#endif
}
