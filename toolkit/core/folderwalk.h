// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QList>
#include <QString>
#include <QStringList>

// What a walk through a folder found: the files whose names match, and the folders it could not
// read, each with the system's reason.
struct TFolderWalk
{
    struct TProblem
    {
        QString folder;
        int error = 0; // the errno of the failed open or read
    };

    QStringList files;
    QList<TProblem> problems;
};

// Every entry under folder, at any depth, whose name ends with suffix in any case (".ess" finds
// "Save.ESS") and that is not a folder, in the byte order of the paths. Names are read as bytes
// (decodeNativeName), so a name that is no valid UTF-8 is kept exactly. A symbolic link to a
// folder is never followed, so the walk neither leaves the tree nor loops; a link to anything
// else is listed when its name matches. Paths are folder, "/" and the names below it.
TFolderWalk filesUnder(const QString &folder, const QString &suffix);
