// SPDX-License-Identifier: MIT
#include "toolkit/core/filesizesignal.h"

// Windows has no file-size limit that ends a program: a write past what the disk holds fails
// with its error, as the save expects.
void survivePastFileSizeLimit()
{}
