// SPDX-License-Identifier: MIT
#include "toolkit/core/pathsplit.h"

namespace {

qsizetype lastSeparator(const QString &path)
{
#ifdef Q_OS_WIN
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'\\' || path[i] == u'/' || path[i] == u':')
            return i;
    }
    return -1;
#else
    return path.lastIndexOf(u'/');
#endif
}

} // namespace

QString ExtractFilePath(const QString &path)
{
    return path.left(lastSeparator(path) + 1);
}

QString ExtractFileName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}
