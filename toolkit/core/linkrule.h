// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// Whether the symbolic link at path, or one of the links it leads through, is one that the
// system's rule for links in shared folders does not let the caller follow: in a sticky folder
// that everyone may write (/tmp), another user's link, unless that user owns the folder. Such a
// link may lead anywhere the caller may write, or to a file of that user's that he may change
// afterwards. False for anything that is no such link, and where the links cannot be read.
bool isDistrustedLink(const QString &path);
