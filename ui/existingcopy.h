#pragma once

// Qt
#include <QString>
#include <QtGlobal>

class TMemoryStream;

// What stands at FixMe's output path, measured against the copy that FixMe is about to write.
enum class TExistingCopy
{
    // Nothing, or something other than a regular file, which the save refuses by itself.
    None,
    // A regular file that holds exactly the copy's bytes.
    Same,
    // A regular file that holds other bytes, or whose bytes cannot be read.
    Different,
};

// Compares the regular file at path with the image as it would be with byte written at address
// (an address inside the image), reading the file in pieces and never blocking on it. The image
// itself is not changed.
TExistingCopy compareExistingCopy(const QString &path, const TMemoryStream &image, qint32 address,
                                  quint8 byte);
