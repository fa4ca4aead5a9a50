#include "cli/outputfolder.h"

#include "cli/reportname.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
// C++
#include <cerrno>
// POSIX
#include <unistd.h>

QString outputFolderProblem(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    const QString shown = reportName(QDir::toNativeSeparators(folder));
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("the folder %1 does not exist").arg(shown);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(shown);
    // A copy is made and named in the folder: it must be writable and searchable.
    if (access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write in the folder %1: %2")
            .arg(shown, qt_error_string(errno));
    return QString();
}
