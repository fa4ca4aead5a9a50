// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// Whether anything stands at path: a file of any kind, or a symbolic link, dangling or not.
// A save that keeps an existing file can refuse such a name early; it must still check again as
// the copy takes its name, since the name may be taken after this look.
bool isOutputTaken(const QString &path);
