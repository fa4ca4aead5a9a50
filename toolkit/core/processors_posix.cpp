// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
// POSIX
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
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

void moveOffThisProcessor(std::thread &thread)
{
    cpu_set_t others;
    CPU_ZERO(&others);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof others, &others) != 0 || !CPU_ISSET(here, &others))
        return;
    CPU_CLR(here, &others);
    if (CPU_COUNT(&others) > 0)
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

void allowEveryProcessor()
{
    // The process's own set is its first thread's, whose number is the process's.
    cpu_set_t every;
    CPU_ZERO(&every);
    if (sched_getaffinity(getpid(), sizeof every, &every) == 0)
        sched_setaffinity(0, sizeof every, &every);
}
