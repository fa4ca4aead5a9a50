#pragma once

// Qt
#include <QString>
#include <QtGlobal>

class TMemoryStream;

// Whether the regular file at path holds exactly the image with the byte at address replaced:
// the copy that a repair with that byte would write. Anything that cannot be read counts as
// different.
bool holdsRepair(const QString &path, const TMemoryStream &image, qint64 address, quint8 byte);
