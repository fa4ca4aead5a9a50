#pragma once

#include "toolkit/core/imagebuffer.h"

// Qt
#include <QString>
#include <QtGlobal>

// Reads the whole regular file at path (a symbolic link to one is fine) into a new buffer.
// Anything else (folder, named pipe, socket, device) is refused before a byte is read, and
// nothing here can block on it. A file larger than maxSize bytes, also one that grows beyond
// it while it is read, is refused as well.
//
// The buffer is a copy of the bytes read: what another program writes to the file later, or a
// truncation, does not reach it. Throws TFileOpenError, TFileReadError or TOutOfMemoryError.
TImageBuffer loadFile(const QString &path, qint64 maxSize);
