#include "core/existingcopy.h"

#include "toolkit/core/memorystream.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QByteArray>
// C++
#include <algorithm>
#include <cerrno>
#include <cstring>
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 ChunkSize = qint64(1) << 20;

bool isRegularFile(const QByteArray &name)
{
    struct stat status = {};
    return stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads up to count bytes; fewer only at the end of the file or on an error.
qint64 readFully(int fd, char *into, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t delivered = read(fd, into + done, std::size_t(count - done));
        if (delivered < 0 && errno == EINTR)
            continue;
        if (delivered <= 0)
            break;
        done += delivered;
    }
    return done;
}

bool sameAsRepair(int fd, const TMemoryStream &image, qint64 address, quint8 byte)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != image.Size())
        return false;
    QByteArray chunk(qsizetype(ChunkSize), Qt::Uninitialized);
    for (qint64 offset = 0; offset < image.Size();) {
        const qint64 wanted = std::min(ChunkSize, image.Size() - offset);
        if (readFully(fd, chunk.data(), wanted) != wanted)
            return false;
        if (address >= offset && address < offset + wanted) {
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
    return readFully(fd, &extra, 1) == 0;
}

} // namespace

bool holdsRepair(const QString &path, const TMemoryStream &image, qint64 address, quint8 byte)
{
    // Only a regular file is opened: opening a device or a named pipe may do something.
    const QByteArray name = encodeNativeName(path);
    if (address < 0 || address >= image.Size() || !isRegularFile(name))
        return false;
    // Non-blocking all the same, in case a named pipe took the name since.
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool same = sameAsRepair(fd, image, address, byte);
    close(fd);
    return same;
}
