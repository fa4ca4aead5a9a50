/*
 * Decides whether the file at a path equals the image with one byte changed at an address, reading
 * it in pieces of at most one MiB so that the copy is never held whole.
 */
#include "cli/existingcopy.h"

#include "toolkit/core/memorystream.h"

// Qt
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
// C++
#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 ChunkSize = qint64(1) << 20;

} // namespace

bool holdsRepair(const QString &path, const TMemoryStream &image, qint64 address, quint8 byte)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != image.Size() || address < 0 || address >= image.Size())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk(qsizetype(ChunkSize), Qt::Uninitialized);
    for (qint64 offset = 0; offset < image.Size();) {
        const qint64 wanted = std::min(ChunkSize, image.Size() - offset);
        if (file.read(chunk.data(), wanted) != wanted)
            return false;
        if (address >= offset && address < offset + wanted) {
            // The byte is checked first and then overwritten in the buffer with the image's own,
            // so that one memcmp covers the whole piece. Address 1048580 falls in the second
            // piece, at index 4.
            if (quint8(chunk[qsizetype(address - offset)]) != byte)
                return false;
            chunk[qsizetype(address - offset)] = image.Memory()[address];
        }
        if (std::memcmp(chunk.constData(), image.Memory() + offset, std::size_t(wanted)) != 0)
            return false;
        offset += wanted;
    }
    // A file that grew after its size was taken holds more than the repair.
    char extra = 0;
    return file.read(&extra, 1) == 0;
}
