// SPDX-License-Identifier: MIT
#pragma once

// How many processors the process may run on at once, at least 1: the processors it may use
// (its affinity, which taskset, cgroups or a job narrow), not those the machine has. Asked of
// the system once.
int usableProcessorCount();

// The processor's wide vector instructions that the program may use: those the processor has
// and whose registers the system saves. None where the processor is no x86-64.
struct TVectorInstructions
{
    bool avx2 = false;
    bool avx512 = false; // AVX-512 F and BW, with AVX2
};
TVectorInstructions usableVectorInstructions();
