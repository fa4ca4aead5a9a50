// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
// POSIX
#include <sys/stat.h>

// The system's own rule for links in shared folders such as /tmp: in a sticky folder that
// everyone may write, a link is followed only when it is the caller's or the folder owner's.
// Another user's link there may lead anywhere the caller may write, or to a file of his own
// that he may change afterwards. folder and link are the status of the folder and of the link
// in it.
bool mayFollowLink(const struct stat &folder, const struct stat &link);

// Whether the symbolic link at path, or one of the links it leads through, is one the rule
// above does not let the caller follow. False for anything that is no such link, and where
// the links cannot be read.
bool isDistrustedLink(const QString &path);
