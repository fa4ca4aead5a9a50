// SPDX-License-Identifier: MIT
#include "cli/outputfolder.h"

#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"
#include "toolkit/core/systemmessage.h"

// Qt
#include <QDir>

QString outputFolder(const QString &path)
{
    QString folder = ExtractFilePath(path);
    if (folder.isEmpty())
        return QStringLiteral(".");
    // "saves/" names the folder "saves"; "/" stays the root, and so do Windows's "C:\" and "C:"
    // (without its separator "C:\" would be the drive's current folder).
    if (folder.size() > 1 && !folder.endsWith(QLatin1Char(':')) &&
        !folder.chopped(1).endsWith(QLatin1Char(':')))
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
    if (const int error = folderWriteError(folder))
        return QStringLiteral("cannot write in the folder %1: %2").arg(shown, systemMessage(error));
    return QString();
}
