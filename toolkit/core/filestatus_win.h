// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/filestatus.h"

// Windows
#include <windows.h>

// For the Windows half of the file layer only: what the system tells of an open file, in the
// layer's terms. Returns 0 or the system error code.
TFileStatus fileStatusOf(const BY_HANDLE_FILE_INFORMATION &information);
int fileStatusOfHandle(HANDLE handle, TFileStatus &status);
