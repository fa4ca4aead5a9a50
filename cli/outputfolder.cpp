// SPDX-License-Identifier: MIT
#include "cli/outputfolder.h"

#include "toolkit/core/nativename.h"
#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"
#include "toolkit/core/systemmessage.h"

// Qt
#include <QDir>
// C++
#include <cerrno>
// POSIX
#include <unistd.h>

QString outputFolder(const QString &path)
{
    QString folder = ExtractFilePath(path);
    if (folder.isEmpty())
        return QStringLiteral(".");
    // "saves/" names the folder "saves"; "/" stays the root.
    if (folder.size() > 1)
        folder.chop(1);
    return folder;
}

QString outputFolderProblem(const QString &path)
{
    const QString folder = outputFolder(path);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!pathExists(folder))
        return QStringLiteral("the folder %1 does not exist").arg(shown);
    if (!isFolder(folder))
        return QStringLiteral("%1 is not a folder").arg(shown);
    // A copy is made and named in the folder: it must be writable and searchable.
    if (access(encodeNativeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write in the folder %1: %2").arg(shown, systemMessage(errno));
    return QString();
}
