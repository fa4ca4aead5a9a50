// SPDX-License-Identifier: MIT
#include "core/existingcopy.h"

#include "core/savegamesource.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/filedescriptor.h"
#include "toolkit/core/linkrule.h"
#include "toolkit/core/memorystream.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/pathstatus.h"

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

bool sameAsRepair(int fd, TSavegameSource &savegame, qint64 address, quint8 byte)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != savegame.size())
        return false;
    QByteArray chunk(qsizetype(ChunkSize), Qt::Uninitialized);
    qint64 offset = 0;
    bool same = true;
    // Each piece of the savegame against the same stretch of the file, in chunks.
    const auto compare = [&](const char *data, qint64 length) {
        for (qint64 done = 0; same && done < length;) {
            const qint64 wanted = std::min(ChunkSize, length - done);
            same = readFully(fd, chunk.data(), wanted) == wanted;
            const qint64 at = address - offset;
            if (same && at >= 0 && at < wanted) {
                same = quint8(chunk[qsizetype(at)]) == byte;
                chunk[qsizetype(at)] = data[done + at];
            }
            same = same && std::memcmp(chunk.constData(), data + done, std::size_t(wanted)) == 0;
            done += wanted;
            offset += wanted;
        }
        return same;
    };
    try {
        savegame.readWhole(compare);
    } catch (const TError &) {
        return false;
    }
    // A file that grew after its size was taken holds more than the repair.
    char extra = 0;
    return same && readFully(fd, &extra, 1) == 0;
}

} // namespace

bool holdsRepair(const QString &path, TSavegameSource &savegame, qint64 address, quint8 byte)
{
    // Only a regular file is opened: opening a device or a named pipe may do something. Links
    // are followed as the save follows them: another user's link in a shared folder would let
    // him decide, and later change, what counts as the repair.
    if (address < 0 || address >= savegame.size() || isDistrustedLink(path) || !isRegularFile(path))
        return false;
    // Non-blocking all the same, in case a named pipe took the name since.
    const TFileDescriptor file(
        open(encodeNativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return file.isOpen() && sameAsRepair(file.fd(), savegame, address, byte);
}

bool holdsRepair(const QString &path, TMemoryStream &image, qint64 address, quint8 byte)
{
    TImageSource source(image);
    return holdsRepair(path, source, address, byte);
}
