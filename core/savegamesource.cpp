// SPDX-License-Identifier: MIT
#include "core/savegamesource.h"

#include "core/markersearch.h"

// Searches and saves the image in memory. A save first writes the patch's byte into that image,
// which keeps it afterwards.
qint64 TImageSource::findMarker(qint64 from)
{
    return ::findMarker(FImage.Memory(), FImage.Size(), from);
}

TSaveReport TImageSource::saveWithByte(const TBytePatch &patch, const QString &path,
                                       TReplaceMode mode)
{
    FImage.Seek(patch.address, TSeekOrigin::Beginning);
    FImage.Write(&patch.byte, 1);
    return FImage.SaveToFile(path, mode);
}
