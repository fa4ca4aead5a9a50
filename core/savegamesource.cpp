// SPDX-License-Identifier: MIT
#include "core/savegamesource.h"

#include "core/markersearch.h"

qint64 TImageSource::findMarker(qint64 from)
{
    return ::findMarker(FImage.Memory(), FImage.Size(), from);
}

TSaveReport TImageSource::saveWithByte(qint64 address, quint8 byte, const QString &path,
                                       TReplaceMode mode)
{
    FImage.Seek(address, TSeekOrigin::Beginning);
    FImage.Write(&byte, 1);
    return FImage.SaveToFile(path, mode);
}
