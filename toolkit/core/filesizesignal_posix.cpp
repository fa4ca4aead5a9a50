// SPDX-License-Identifier: MIT
#include "toolkit/core/filesizesignal.h"

// C++
#include <csignal>

void survivePastFileSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
