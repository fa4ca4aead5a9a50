// SPDX-License-Identifier: MIT
#pragma once

#include "tests/fixtures/savegamebuilder.h"

// Qt
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The temporary folder of one command-line case, holding the savegames tandrel is run on.
class TSavegameFolder
{
public:
    bool isValid() const { return FDir.isValid(); }
    QString path() const { return FDir.path(); }
    QString filePath(const QString &name) const { return FDir.filePath(name); }

    // Writes save as name, a path inside the folder whose folders are made as needed; false
    // when it could not be written.
    bool write(const QString &name, const TSavegameBuilder &save) const;
    // The well-formed savegame with the stuck byte 49.
    bool writeStuck(const QString &name) const;

    // The names of everything in it, hidden ones too (a temporary file left behind), sorted.
    QStringList entries() const;

private:
    QTemporaryDir FDir;
};
