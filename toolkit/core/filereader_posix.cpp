// SPDX-License-Identifier: MIT
// The POSIX half of the reader's calls: see filecalls.h.
#include "toolkit/core/filecalls.h"
#include "toolkit/core/filestatus_posix.h"
#include "toolkit/core/nativename.h"

// C++
#include <cerrno>
// POSIX
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

TFileKind fileKindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TFileKind::Regular;
    if (S_ISDIR(mode))
        return TFileKind::Folder;
    if (S_ISFIFO(mode))
        return TFileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return TFileKind::Device;
    if (S_ISSOCK(mode))
        return TFileKind::Socket;
    if (S_ISLNK(mode))
        return TFileKind::SymbolicLink;
    return TFileKind::Other;
}

TFileStatus fileStatusOf(const struct stat &status)
{
    TFileStatus taken;
    taken.identity = {quint64(status.st_dev), quint64(status.st_ino)};
    taken.kind = fileKindOf(status.st_mode);
    taken.size = qint64(status.st_size);
    taken.modified = {qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)};
    taken.permissions = quint32(status.st_mode & 0777);
    taken.hasHoles = qint64(status.st_blocks) * 512 < qint64(status.st_size);
    return taken;
}

namespace FileCalls {

int statusOfName(const QString &path, TFileStatus &status)
{
    struct stat taken
    {};
    if (stat(encodeNativeName(path).constData(), &taken) != 0)
        return errno;
    status = fileStatusOf(taken);
    return 0;
}

bool entryExists(const QString &path)
{
    struct stat taken
    {};
    return lstat(encodeNativeName(path).constData(), &taken) == 0;
}

int openForReading(const QString &path, THandle &handle)
{
    const int fd =
        ::open(encodeNativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    handle = fd;
    return 0;
}

int statusOfOpen(THandle handle, TFileStatus &status)
{
    struct stat taken
    {};
    if (fstat(int(handle), &taken) != 0)
        return errno;
    status = fileStatusOf(taken);
    return 0;
}

qint64 readAt(THandle handle, char *buffer, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t delivered = pread(int(handle), buffer, std::size_t(count), off_t(offset));
        if (delivered >= 0)
            return delivered;
        if (errno != EINTR)
            return -errno;
    }
}

namespace {

// Whether the file system is one of the system's own, which make their files' contents as they
// are read.
bool isSystemsOwn(int fd)
{
    struct statfs system
    {};
    if (fstatfs(fd, &system) != 0)
        return false;
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool reportsTrueSize(THandle handle, const TFileStatus &status)
{
    if (status.size == 0)
        return false;
    // Asked once for each device in a row: every file of a device lies in the one file system
    // mounted there, and a folder of savegames would ask it again for each.
    struct TLastDevice
    {
        bool known = false;
        quint64 device = 0;
        bool systemsOwn = false;
    };
    thread_local TLastDevice last;
    if (!last.known || last.device != status.identity.device)
        last = {true, status.identity.device, isSystemsOwn(int(handle))};
    return !last.systemsOwn;
}

void adviseSequential(THandle handle)
{
    posix_fadvise(int(handle), 0, 0, POSIX_FADV_SEQUENTIAL);
}

void close(THandle handle)
{
    ::close(int(handle));
}

} // namespace FileCalls
