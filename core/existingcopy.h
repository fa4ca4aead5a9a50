// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QtGlobal>

class TMemoryStream;
class TSavegameSource;

// Whether the regular file at path holds exactly the savegame with the byte at address replaced:
// the copy that a repair with that byte would write. Anything that cannot be read counts as
// different, and so does a savegame whose file changed since it was loaded, and a file behind a
// symbolic link that the save would not follow (isDistrustedLink).
bool holdsRepair(const QString &path, TSavegameSource &savegame, qint64 address, quint8 byte);
// The same for the image.
bool holdsRepair(const QString &path, TMemoryStream &image, qint64 address, quint8 byte);
