// SPDX-License-Identifier: MIT
#pragma once

#include "fuzz/fuzzcheck.h"

// Qt
#include <QTemporaryDir>

// One folder for the whole run of a target that writes its inputs as files.
inline const QTemporaryDir &fuzzFolder()
{
    static const QTemporaryDir dir;
    fuzzCheck(dir.isValid(), "a temporary folder can be made");
    return dir;
}
