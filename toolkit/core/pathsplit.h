// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// The split of a path into its folder part and its name part. The folder part runs through the
// last path separator, which it keeps; it is empty when the path has none. Folder part followed
// by name part gives the path back unchanged.
//
// The separators are the platform's: "/" on Linux, where a backslash or a colon is an ordinary
// character of a name; "\", "/" and the drive colon ":" on Windows.
QString ExtractFilePath(const QString &path);
QString ExtractFileName(const QString &path);

// Where the last of the platform's separators stands in path, or -1 (pathsplit_posix.cpp,
// pathsplit_win.cpp).
qsizetype lastPathSeparator(const QString &path);
