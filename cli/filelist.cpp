// SPDX-License-Identifier: MIT
#include "cli/filelist.h"

#include "cli/commandparser.h"
#include "toolkit/core/folderwalk.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/pathstatus.h"
#include "toolkit/core/systemmessage.h"
#include "toolkit/core/wholefile.h"

// Qt
#include <QByteArray>
#include <QDir>

QStringList splitNameList(const QByteArray &list, bool nullSeparated)
{
    QStringList names;
    const char separator = nullSeparated ? '\0' : '\n';
    // The list "a", an empty line, "b" and a line end splits into four pieces, two of them empty,
    // and gives the names a and b.
    for (const QByteArray &name : list.split(separator))
        if (!name.isEmpty())
            names << decodeNativeName(name);
    return names;
}

TFileListOptions::TFileListOptions(bool listsNames)
    : FFilesFrom(QStringLiteral("files-from"),
                 QStringLiteral("Reads the names of the savegames from LIST, one a line (- for "
                                "standard input)."),
                 QStringLiteral("LIST")),
      FNull({QStringLiteral("0"), QStringLiteral("null")},
            listsNames ? QStringLiteral("Names in LIST end with NUL instead of a line end; so "
                                        "do those that --list writes.")
                       : QStringLiteral("Names in LIST end with NUL instead of a line end.")),
      FRecursive({QStringLiteral("r"), QStringLiteral("recursive")},
                 QStringLiteral("Reads each *.ess file under the folders given."))
{}

void TFileListOptions::addTo(TCommandParser &parser) const
{
    parser.addOptions({FFilesFrom, FNull, FRecursive});
    parser.takeFilesFrom(FFilesFrom);
}

// Appends to FFiles and does not clear it, so a second call would list the files again.
std::optional<int> TFileListOptions::gather(const TCommandParser &parser, TReportStream &err)
{
    // Set before the early return below, since -0 also governs the names a command writes when no
    // list is read.
    FNullSeparated = parser.isSet(FNull);
    const bool recursive = parser.isSet(FRecursive);
    for (const QString &file : parser.files())
        addPath(file, recursive);
    if (!parser.isSet(FFilesFrom))
        return std::nullopt;
    // The lists are taken in turn; the first that cannot be read ends the run as a usage error,
    // with the names gathered so far left in FFiles.
    for (const QString &list : parser.values(FFilesFrom)) {
        QByteArray names;
        if (const int error = readWholeFile(list, names); error != 0)
            return parser.usageError(
                err, QStringLiteral("cannot read the list of files %1: %2")
                         .arg(QDir::toNativeSeparators(list), systemMessage(error)));
        for (const QString &file : splitNameList(names, FNullSeparated))
            addPath(file, recursive);
    }
    return std::nullopt;
}

// Only a folder under -r is expanded; another path goes in as it stands. The .ess filter applies
// to files found inside a folder, so a savegame named directly may have another ending.
void TFileListOptions::addPath(const QString &path, bool recursive)
{
    if (!recursive || !isFolder(path)) {
        FFiles.append({path, QString()});
        return;
    }
    const TFolderWalk walked = filesUnder(path, QStringLiteral(".ess"));
    for (const QString &file : walked.files)
        FFiles.append({file, QString()});
    // Folders that could not be read come after the savegames found, each as an entry with its
    // problem set, so that one of them does not end the run.
    for (const TFolderWalk::TProblem &problem : walked.problems)
        FFiles.append(
            {problem.folder,
             QStringLiteral("cannot read the folder: %1").arg(systemMessage(problem.error))});
}
