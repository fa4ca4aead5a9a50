// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
// POSIX
#include <sys/types.h>

// What a file of the given st_mode is, in words for a message: "a named pipe", "a folder",
// "a device", "a socket", "a symbolic link", "a regular file".
QString fileKindText(mode_t mode);
