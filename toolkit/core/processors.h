// SPDX-License-Identifier: MIT
#pragma once

// C++
#include <thread>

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

// Moves thread, just started by the calling one, to the other processors the process may use.
// On a virtual machine the system queued a new thread behind its creator, on its processor,
// for the whole of a short run (4 ms at a time each, one after the other), while another
// processor stood idle. The thread takes every processor back with allowEveryProcessor() once
// it runs. Nothing where the process has one processor, and nothing on Windows.
void moveOffThisProcessor(std::thread &thread);
// Lets the calling thread run on every processor the process may use again.
void allowEveryProcessor();
