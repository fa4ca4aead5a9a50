// SPDX-License-Identifier: MIT
#include "toolkit/core/savedattributes.h"

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/systemmessage.h"

// C++
#include <cerrno>
// POSIX
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The replaced file's path; through the open folder where /proc is there, so that a folder
// renamed meanwhile still leads to the same entry.
QByteArray entryPath(int folderFd, const QByteArray &folder, const QByteArray &name)
{
    const QByteArray viaProc = "/proc/self/fd/" + QByteArray::number(folderFd);
    if (access(viaProc.constData(), F_OK) == 0)
        return viaProc + '/' + name;
    return folder + '/' + name;
}

// Calls read with a buffer until it is large enough; empty on failure, with errno set.
template <typename Read> QByteArray readSized(Read &&read, bool &ok)
{
    ok = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t needed = read(nullptr, 0);
        if (needed < 0)
            return {};
        QByteArray buffer(needed, '\0');
        const ssize_t got = needed == 0 ? 0 : read(buffer.data(), std::size_t(needed));
        if (got >= 0) {
            buffer.truncate(got);
            ok = true;
            return buffer;
        }
        if (errno != ERANGE) // grown in between: asked again
            return {};
    }
    return {};
}

void takeOverOwner(int fd, const struct stat &existing, QStringList &notKept)
{
    struct stat own
    {};
    if (fstat(fd, &own) != 0)
        return;
    if ((own.st_uid == existing.st_uid && own.st_gid == existing.st_gid) ||
        fchown(fd, existing.st_uid, existing.st_gid) == 0)
        return;
    if (own.st_gid != existing.st_gid && fchown(fd, uid_t(-1), existing.st_gid) != 0)
        notKept << QStringLiteral("group");
    if (own.st_uid != existing.st_uid)
        notKept << QStringLiteral("owner");
}

// Errors of a file system that has no permission bits to set, or keeps them for the whole mount
// (FAT, and FUSE file systems without chmod).
bool isModeUntakeable(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

void takeOverMode(int fd, const struct stat &existing, const QString &path, QStringList &notKept)
{
    const mode_t wanted = existing.st_mode & 0777;
    struct stat own
    {};
    if (fstat(fd, &own) == 0 && (own.st_mode & 07777) == wanted)
        return;
    if (madeSaveCall(TSaveCall::ChangeMode, [&] { return fchmod(fd, wanted); }) == 0)
        return;
    if (!isModeUntakeable(errno))
        throw TFileWriteError(
            TFileFault(TFileFault::TKind::CannotCreate, path, systemMessage(errno)));
    notKept << QStringLiteral("mode");
}

// Whether the file fd already holds the attribute name with value, as one inherited from the
// folder's default ACL may.
bool holdsAttribute(int fd, const QByteArray &name, const QByteArray &value)
{
    bool ok = false;
    const QByteArray own = readSized(
        [&](char *into, std::size_t size) { return fgetxattr(fd, name.constData(), into, size); },
        ok);
    return ok && own == value;
}

void takeOverExtendedAttributes(int fd, const QByteArray &from, QStringList &notKept)
{
    bool ok = false;
    const QByteArray names = readSized(
        [&](char *into, std::size_t size) { return llistxattr(from.constData(), into, size); }, ok);
    // A file system without extended attributes has none to keep.
    if (!ok)
        return;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const QByteArray value = readSized(
            [&](char *into, std::size_t size) {
                return lgetxattr(from.constData(), name.constData(), into, size);
            },
            ok);
        if (!ok ||
            (!holdsAttribute(fd, name, value) &&
             fsetxattr(fd, name.constData(), value.constData(), std::size_t(value.size()), 0) != 0))
            notKept << decodeNativeName(name);
    }
}

} // namespace

QStringList takeOverAttributes(int fd, int folderFd, const QByteArray &folder,
                               const QByteArray &name, const struct stat &existing,
                               const QString &path)
{
    QStringList notKept;
    // The owner first: changing it clears bits that the mode then sets.
    takeOverOwner(fd, existing, notKept);
    takeOverMode(fd, existing, path, notKept);
    takeOverExtendedAttributes(fd, entryPath(folderFd, folder, name), notKept);
    return notKept;
}
