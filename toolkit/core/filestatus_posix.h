// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/filestatus.h"

// POSIX
#include <sys/stat.h>

// For the POSIX half of the file layer only: what a stat result tells, in the layer's terms.
TFileKind fileKindOf(mode_t mode);
TFileStatus fileStatusOf(const struct stat &status);
