// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
#include <bit>
// Windows
#include <windows.h>
// x86-64
#include <cpuid.h>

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

TVectorInstructions usableVectorInstructions()
{
    // Asked of the processor once, each kind of question once: every cpuid costs a virtual
    // machine an exit to its host.
    static const TVectorInstructions found = [] {
        TVectorInstructions usable;
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0 ||
            (ecx & bit_AVX) == 0)
            return usable;
        // Only where the system saves the vector registers: the SSE and AVX states in XCR0,
        // and for AVX-512 the mask registers and the whole of the wide ones too.
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        if ((low & 0x6) != 0x6 || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
            return usable;
        usable.avx2 = (ebx & bit_AVX2) != 0;
        usable.avx512 = usable.avx2 && (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512BW) != 0 &&
                        (low & 0xe6) == 0xe6;
        return usable;
    }();
    return found;
}

// Windows starts a thread on the processor it finds best for it.
void moveOffThisProcessor(std::thread &)
{}

void allowEveryProcessor()
{}
