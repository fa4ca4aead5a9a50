// SPDX-License-Identifier: MIT
#pragma once

// POSIX
#include <sys/stat.h>

// The rule of isDistrustedLink (linkrule.h) for one link: folder and link are the status of the
// folder and of the link in it.
bool mayFollowLink(const struct stat &folder, const struct stat &link);
