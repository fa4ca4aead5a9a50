// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QStringList>

// Makes the faces in a folder shipped with the program available to it as application fonts,
// so that the window reads the same on a system that lacks them: the Windows folder carries the
// narrow face the numeric displays are laid out for. A missing folder adds nothing; a file that
// is no face is left out. Returns the families added.
QStringList addBundledFaces(const QString &folder);

// The folder beside the program where a package puts those faces.
QString bundledFacesFolder();
