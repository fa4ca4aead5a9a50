// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"

#include "tests/fixtures/savegamefiles.h"

// Qt
#include <QDir>
#include <QFileInfo>

// Fills the folder with savegames and lists it: writeStuck() hands a fixed savegame to write(),
// which first makes the folders in the name, so "a/b.ess" works, while entries() looks at the top
// level alone.
bool TSavegameFolder::write(const QString &name, const TSavegameBuilder &save) const
{
    const QString path = filePath(name);
    return QDir().mkpath(QFileInfo(path).path()) && save.writeTo(path);
}

bool TSavegameFolder::writeStuck(const QString &name) const
{
    return write(name, wellFormedSavegame("\x00\x00\x00\x49"));
}

QStringList TSavegameFolder::entries() const
{
    QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
