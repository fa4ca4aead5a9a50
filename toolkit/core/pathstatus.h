// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// What stands at a path, asked of the system with the path's own bytes (encodeNativeName), so
// that a name that is no valid UTF-8 is looked up as given. Symbolic links are followed.
bool pathExists(const QString &path);
bool isFolder(const QString &path);
bool isRegularFile(const QString &path);

// Whether anything stands at path: a file of any kind, or a symbolic link, dangling or not.
// A save that keeps an existing file can refuse such a name early; it must still check again as
// the copy takes its name, since the name may be taken after this look.
bool isOutputTaken(const QString &path);
