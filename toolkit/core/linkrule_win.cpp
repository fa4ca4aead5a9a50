// SPDX-License-Identifier: MIT
// The link rule's Windows half: see linkrule.h.
#include "toolkit/core/linkrule.h"

// Windows has no folders that everyone may write and only owners may empty, as /tmp is on POSIX:
// a link is followed as far as the system itself follows it when it opens the name (its
// symbolic-link evaluation policy), which is the rule the save keeps there.
bool isDistrustedLink(const QString &)
{
    return false;
}
