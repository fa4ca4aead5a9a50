// SPDX-License-Identifier: MIT
// The Windows half of the walk through a folder.
#include "toolkit/core/folderwalk.h"

#include "toolkit/core/nativename.h"
#include "toolkit/core/widepath_win.h"

// C++
#include <algorithm>
// Windows
#include <windows.h>

namespace {

bool endsWithInAnyCase(const QString &name, const QString &suffix)
{
    return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
}

// Walks the folder at path into found. A reparse point (a symbolic link or a junction) that is a
// folder is never entered, so the walk neither leaves the tree nor loops.
void walk(const QString &path, const QString &suffix, QStringList &found, TFolderWalk &walked)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(systemPath(path + QStringLiteral("/*")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            walked.problems.append({path, int(error)});
        return;
    }
    QStringList folders;
    do {
        const QString name = fromWide(entry.cFileName);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const bool folder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool reparse = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (folder && !reparse)
            folders << name;
        else if (!folder && endsWithInAnyCase(name, suffix))
            found << path + QLatin1Char('/') + name;
    } while (FindNextFileW(search, &entry));
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        walked.problems.append({path, int(error)});
    for (const QString &name : std::as_const(folders))
        walk(path + QLatin1Char('/') + name, suffix, found, walked);
}

} // namespace

TFolderWalk filesUnder(const QString &folder, const QString &suffix)
{
    TFolderWalk walked;
    QString path = folder;
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    QStringList found;
    walk(path, suffix, found, walked);
    // The byte order of the paths, as the POSIX half sorts them.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return encodeNativeName(a) < encodeNativeName(b);
    });
    walked.files = found;
    return walked;
}
