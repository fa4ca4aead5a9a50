// SPDX-License-Identifier: MIT
#pragma once

// C++
#include <cstdio>
#include <cstdlib>

// Ends the fuzz run when an invariant does not hold: libFuzzer takes the abort for a crash and
// keeps the input that caused it.
inline void fuzzCheck(bool holds, const char *invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "Invariant violated: %s\n", invariant);
    std::abort();
}
