#pragma once

// Qt
#include <QString>

// Whether anything stands at path: a file of any kind, or a symbolic link, dangling or not.
// Without --force such an output is not written; the save checks again as the copy takes its
// name, since the name may be taken after this look.
bool isOutputTaken(const QString &path);
