// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// What stands at a path, asked of the system with the path's own name (nativename.h), so that a
// name that is no valid text is looked up as given. Symbolic links are followed (on Windows
// every reparse point the system itself follows: symbolic links and junctions).
bool pathExists(const QString &path);
bool isFolder(const QString &path);
bool isRegularFile(const QString &path);

// Why no file could be made and named in the folder at path: the system's error number
// (systemMessage) when the caller may not write in it, or 0. On POSIX the folder must be
// writable and searchable. Windows answers only by trying, so there it is always 0 and the save
// itself tells.
int folderWriteError(const QString &path);

// Whether anything stands at path: a file of any kind, or a symbolic link, dangling or not.
// A save that keeps an existing file can refuse such a name early; it must still check again as
// the copy takes its name, since the name may be taken after this look.
bool isOutputTaken(const QString &path);
