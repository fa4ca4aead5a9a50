// SPDX-License-Identifier: MIT
#include "ui/bundledfaces.h"

// Qt
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

// Registers a folder's font files with Qt and gathers their family names, and gives the folder
// beside the executable.
QStringList addBundledFaces(const QString &folder)
{
    QStringList families;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        // Qt answers -1 for a file that it cannot load as a font.
        if (id < 0)
            continue;
        // Regular and bold files of one family report the same name, which is listed once.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}

QString bundledFacesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}
