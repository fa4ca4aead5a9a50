// SPDX-License-Identifier: MIT
#include "toolkit/core/pathstatus.h"

#include "toolkit/core/filecalls.h"

// C++
#include <optional>

namespace {

std::optional<TFileKind> kindAt(const QString &path)
{
    TFileStatus status;
    // Any failed lookup, whatever its cause, counts as nothing being there.
    if (path.isEmpty() || FileCalls::statusOfName(path, status) != 0)
        return std::nullopt;
    return status.kind;
}

} // namespace

bool pathExists(const QString &path)
{
    return kindAt(path).has_value();
}

bool isFolder(const QString &path)
{
    // An empty optional never equals a kind, so a failed lookup gives false.
    return kindAt(path) == TFileKind::Folder;
}

bool isRegularFile(const QString &path)
{
    return kindAt(path) == TFileKind::Regular;
}

bool isOutputTaken(const QString &path)
{
    // Not asked through kindAt, which fails on a dangling link.
    return !path.isEmpty() && FileCalls::entryExists(path);
}
