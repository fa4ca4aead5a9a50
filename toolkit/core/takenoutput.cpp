/*
 * Tells whether a path is occupied, counting a dangling symbolic link.
 */
#include "toolkit/core/takenoutput.h"

// Qt
#include <QFileInfo>

bool isOutputTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
