// SPDX-License-Identifier: MIT
#include "toolkit/core/fileload.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/filedescriptor.h"
#include "toolkit/core/filekind.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/systemmessage.h"

// Qt
// C++
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>
// POSIX
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// Few and large reads: the kernel copies straight from its cache into the image.
constexpr qint64 ReadPiece = qint64(1) << 30;
// A savegame of 32 MiB and more is read in stretches of 16 MiB or more, up to four at once;
// each starts on a 2 MiB boundary, so that no huge page is filled by two threads.
constexpr qint64 MaxReadThreads = 4;
constexpr qint64 MinStretch = qint64(16) << 20;
constexpr qint64 StretchAlign = qint64(2) << 20;
// What a file that reported its size is read with at its end, to see whether it grew.
constexpr qint64 ProbeSize = 4096;
constexpr qint64 GrowthStep = qint64(1) << 20;

[[noreturn]] void throwOpenError(const QString &path, int error)
{
    throw TFileOpenError(QStringLiteral("Cannot open file %1").arg(displayNativeName(path)),
                         systemMessage(error));
}

void checkRegular(const QString &path, const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        throw TFileOpenError(QStringLiteral("%1 is %2, not a savegame file")
                                 .arg(displayNativeName(path), fileKindText(status.st_mode)));
}

[[noreturn]] void throwTooLarge(const QString &path, qint64 maxSize)
{
    throw TFileOpenError(QStringLiteral("Cannot open file %1: it is larger than %2 bytes")
                             .arg(displayNativeName(path))
                             .arg(maxSize));
}

[[noreturn]] void throwOutOfMemory(const QString &path, qint64 size)
{
    throw TOutOfMemoryError(QStringLiteral("not enough memory to load %1 (%2 bytes)")
                                .arg(displayNativeName(path))
                                .arg(size));
}

[[noreturn]] void throwReadError(const QString &path, int error)
{
    throw TFileReadError(QStringLiteral("Cannot read file %1: %2")
                             .arg(displayNativeName(path), systemMessage(error)));
}

// Reads up to count bytes at offset; 0 at the end of the file, -errno on failure.
qint64 readAt(int fd, char *into, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t delivered = pread(fd, into, std::size_t(count), off_t(offset));
        if (delivered >= 0)
            return delivered;
        if (errno != EINTR)
            return -errno;
    }
}

// One stretch of the file read into its place in the image.
struct TStretch
{
    qint64 offset = 0;
    qint64 length = 0;
    qint64 delivered = 0; // stops short at the end of the file
    int error = 0;
};

void readStretch(int fd, char *image, TStretch &stretch)
{
    while (stretch.delivered < stretch.length) {
        const qint64 wanted = std::min(stretch.length - stretch.delivered, ReadPiece);
        const qint64 at = stretch.offset + stretch.delivered;
        const qint64 delivered = readAt(fd, image + at, wanted, at);
        if (delivered < 0)
            stretch.error = int(-delivered);
        if (delivered <= 0)
            return;
        stretch.delivered += delivered;
    }
}

// Reads the first size bytes of the file into the image, a large file in a few threads at
// once: filling fresh memory is bound by the page faults, and those of several threads are
// served side by side. The threads end before this returns. Returns the bytes read, which stop
// at the first stretch that came back short: the file ended there while it was read.
qint64 readExpected(int fd, char *image, qint64 size, const QString &path)
{
    // Asked only for a large file: the count of processors is read from a file each time.
    const qint64 threads = size < 2 * MinStretch
                               ? 1
                               : std::clamp<qint64>(std::thread::hardware_concurrency(), 1,
                                                    std::min(MaxReadThreads, size / MinStretch));
    const qint64 length = (size / threads + StretchAlign - 1) / StretchAlign * StretchAlign;
    std::vector<TStretch> stretches;
    for (qint64 offset = 0; offset < size; offset += length)
        stretches.push_back({offset, std::min(length, size - offset)});

    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        try {
            helpers.emplace_back(readStretch, fd, image, std::ref(stretches[i]));
        } catch (const std::system_error &) {
            break; // no thread to be had: the rest is read here
        }
    }
    if (!stretches.empty())
        readStretch(fd, image, stretches.front());
    for (std::thread &helper : helpers)
        helper.join();
    for (std::size_t i = 1 + helpers.size(); i < stretches.size(); ++i)
        readStretch(fd, image, stretches[i]);

    qint64 delivered = 0;
    for (const TStretch &stretch : stretches) {
        if (stretch.error != 0)
            throwReadError(path, stretch.error);
        delivered += stretch.delivered;
        if (stretch.delivered < stretch.length)
            break;
    }
    return delivered;
}

// Appends bytes that lie past the capacity, growing the buffer for the pieces still to come.
void appendGrown(TImageBuffer &image, const char *bytes, qint64 count, qint64 maxSize,
                 const QString &path)
{
    const qint64 size = image.size() + count;
    if (size > maxSize)
        throwTooLarge(path, maxSize);
    const qint64 capacity =
        std::min(maxSize, std::max(size + GrowthStep, image.capacity() + image.capacity() / 2));
    if (!image.reserve(capacity))
        throwOutOfMemory(path, size);
    std::memcpy(image.data() + image.size(), bytes, std::size_t(count));
    image.setSize(size);
}

// Reads the file into a buffer sized for the bytes it reported, then on to its end: a file
// that turns out longer (it grows while it is read, or reports no size, as some system files
// do) goes on into a growing buffer, up to maxSize.
void readToEnd(int fd, TImageBuffer &image, qint64 maxSize, const QString &path)
{
    image.setSize(readExpected(fd, image.data(), image.capacity(), path));
    for (;;) {
        const qint64 room = image.capacity() - image.size();
        if (room > 0) {
            const qint64 delivered =
                readAt(fd, image.data() + image.size(), std::min(room, ReadPiece), image.size());
            if (delivered < 0)
                throwReadError(path, int(-delivered));
            if (delivered == 0)
                return;
            image.setSize(image.size() + delivered);
            continue;
        }
        char probe[ProbeSize];
        const qint64 delivered = readAt(fd, probe, ProbeSize, image.size());
        if (delivered < 0)
            throwReadError(path, int(-delivered));
        if (delivered == 0)
            return;
        appendGrown(image, probe, delivered, maxSize, path);
    }
}

[[noreturn]] void throwChanged(const QString &path)
{
    throw TFileReadError(
        QStringLiteral("%1 changed while it was read").arg(displayNativeName(path)));
}

// The system's files make their contents when they are read; the size they report (0, or a
// page) says nothing about it.
bool reportsTrueSize(int fd, const struct stat &status)
{
    if (status.st_size == 0)
        return false;
    struct statfs system
    {};
    if (fstatfs(fd, &system) != 0)
        return true;
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Another program wrote, truncated or replaced the contents while they were read.
void checkUnchanged(int fd, const struct stat &opened, const TImageBuffer &image,
                    const QString &path)
{
    if (reportsTrueSize(fd, opened) && image.size() != opened.st_size)
        throwChanged(path);
    struct stat after
    {};
    if (fstat(fd, &after) != 0)
        throwReadError(path, errno);
    if (after.st_size != opened.st_size || !sameTime(after.st_mtim, opened.st_mtim))
        throwChanged(path);
}

} // namespace

TLoadTestHooks &loadTestHooks()
{
    static TLoadTestHooks hooks;
    return hooks;
}

TRegularFile::TRegularFile(const QString &path, qint64 maxSize)
{
    const QByteArray name = encodeNativeName(path);
    // Looked at by name first, so that a device is not even opened: opening one can act on
    // its own (a tape rewinds, a serial line is raised).
    if (stat(name.constData(), &FStatus) != 0)
        throwOpenError(path, errno);
    checkRegular(path, FStatus);

    // The entry may have been swapped since, for a named pipe without a writer, say, whose
    // open would wait for ever: the open does not block, takes no controlling terminal, and
    // what it opened is checked again. A regular file reads the same without blocking.
    FFile.reset(open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!FFile.isOpen())
        throwOpenError(path, errno);
    if (fstat(FFile.fd(), &FStatus) != 0)
        throwOpenError(path, errno);
    checkRegular(path, FStatus);
    if (FStatus.st_size > maxSize)
        throwTooLarge(path, maxSize);
}

bool TRegularFile::reportsTrueSize() const
{
    return ::reportsTrueSize(fd(), FStatus);
}

TImageBuffer loadFile(const QString &path, qint64 maxSize, TLoadedFile *loaded)
{
    const TRegularFile file(path, maxSize);
    const int fd = file.fd();
    const struct stat &status = file.status();
    if (status.st_size >= MinStretch)
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    TImageBuffer image;
    if (!image.reserve(status.st_size))
        throwOutOfMemory(path, status.st_size);
    if (loadTestHooks().beforeReading)
        loadTestHooks().beforeReading();
    readToEnd(fd, image, maxSize, path);
    checkUnchanged(fd, status, image, path);
    if (loaded)
        *loaded = TLoadedFile{{status.st_dev, status.st_ino}, status.st_mode};
    return image;
}
