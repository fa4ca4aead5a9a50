#include "toolkit/core/atomicsave.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/filedescriptor.h"
#include "toolkit/core/filekind.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QFileInfo>
#include <QRandomGenerator>
// C++
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 WritePiece = qint64(8) << 20;
constexpr int TemporaryNameTries = 100;

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw TFileWriteError(QStringLiteral("%1 %2: %3")
                              .arg(QLatin1String(what), displayNativeName(path), qt_error_string(error)));
}

// The folder that the copy is written in and the name it takes there.
struct TTarget
{
    QByteArray folder;
    QByteArray name;
    TFileDescriptor folderFd;
    bool canSyncFolder = true;
};

// Where the copy goes: the path itself, or with ReplaceExisting the file that a symbolic link
// at the path leads to, so that the link stays and the file it names is replaced.
QString finalPath(const QString &path, TReplaceMode mode)
{
    if (mode == TReplaceMode::KeepExisting)
        return path;
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

void openTarget(TTarget &target, const QString &path, TReplaceMode mode)
{
    const QByteArray encoded = encodeNativeName(finalPath(path, mode));
    const qsizetype slash = encoded.lastIndexOf('/');
    target.name = encoded.mid(slash + 1);
    target.folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
    if (target.name.isEmpty())
        fail("Cannot create file", path, EISDIR);

    // Read access lets the folder be flushed; a folder that may be written but not listed is
    // used all the same.
    int fd = open(target.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = open(target.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        target.canSyncFolder = false;
    }
    if (fd < 0)
        fail("Cannot create file", path, errno);
    target.folderFd.reset(fd);
}

// What stands at the target's name, not following a symbolic link; nothing when it is free.
std::optional<struct stat> entryAt(const TTarget &target, const QString &path)
{
    struct stat status{};
    if (fstatat(target.folderFd.fd(), target.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return status;
    if (errno != ENOENT)
        fail("Cannot create file", path, errno);
    return std::nullopt;
}

// Refuses what the mode does not let the copy replace.
void checkReplaceable(const TTarget &target, const std::optional<struct stat> &existing,
                      TReplaceMode mode, const QString &path)
{
    if (!existing)
        return;
    if (mode == TReplaceMode::KeepExisting)
        throw TFileExistsError(QStringLiteral("%1 already exists").arg(displayNativeName(path)));
    if (!S_ISREG(existing->st_mode))
        throw TFileWriteError(QStringLiteral("Cannot replace %1: it is %2, not a regular file")
                                  .arg(displayNativeName(path), fileKindText(existing->st_mode)));
    // A read-only file is not replaced, though its folder would allow it.
    if (faccessat(target.folderFd.fd(), target.name.constData(), W_OK, AT_EACCESS) != 0)
        fail("Cannot replace", path, errno);
}

QByteArray temporaryName(const TTarget &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = '.' + target.name.left(200) + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// The copy while it is written: unnamed, or named in the folder until it is renamed or removed.
class TTemporary
{
public:
    TTemporary(const TTarget &target, const QString &path);
    TTemporary(const TTemporary &) = delete;
    TTemporary &operator=(const TTemporary &) = delete;
    ~TTemporary()
    {
        if (!FName.isEmpty())
            unlinkat(FFolderFd, FName.constData(), 0);
    }

    int fd() const { return FFile.fd(); }
    bool isNamed() const { return !FName.isEmpty(); }
    const QByteArray &name() const { return FName; }

    // Gives the unnamed file a temporary name, from which it can be renamed over a file.
    void linkToTemporaryName(const TTarget &target, const QString &path);
    // The name was taken over by the copy: nothing to remove any more.
    void release() { FName.clear(); }

private:
    bool openUnnamed(const QString &path);
    void openNamed(const TTarget &target, const QString &path);

    int FFolderFd;
    TFileDescriptor FFile;
    QByteArray FName;
};

TTemporary::TTemporary(const TTarget &target, const QString &path)
    : FFolderFd(target.folderFd.fd())
{
    if (saveTestHooks().withoutUnnamedTemporary || !openUnnamed(path))
        openNamed(target, path);
}

bool TTemporary::openUnnamed(const QString &path)
{
    const int fd = openat(FFolderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        FFile.reset(fd);
        return true;
    }
    // The file system, or an old kernel, has no unnamed temporary files.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
    fail("Cannot create file", path, errno);
}

void TTemporary::openNamed(const TTarget &target, const QString &path)
{
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryName(target);
        const int fd = openat(FFolderFd, name.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FFile.reset(fd);
            FName = name;
            return;
        }
        if (errno != EEXIST)
            fail("Cannot create file", path, errno);
    }
    fail("Cannot create file", path, EEXIST);
}

// Links the open unnamed file to name in the folder; returns the errno of a failure, or 0.
int linkUnnamed(int fd, int folderFd, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (linkat(AT_FDCWD, self.constData(), folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc, the descriptor itself, which needs a privilege.
    if (errno == ENOENT && linkat(fd, "", folderFd, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

void TTemporary::linkToTemporaryName(const TTarget &target, const QString &path)
{
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryName(target);
        const int error = linkUnnamed(fd(), FFolderFd, name);
        if (error == 0) {
            FName = name;
            return;
        }
        if (error != EEXIST)
            fail("Cannot write file", path, error);
    }
    fail("Cannot write file", path, EEXIST);
}

void writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    qint64 offset = 0;
    while (size > 0) {
        const ssize_t written = write(fd, data, std::size_t(std::min(size, WritePiece)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write file", path, errno);
        }
        // A write cut short (a full disk, the file-size limit) is tried again for the rest,
        // and that try reports the reason.
        if (written == 0)
            fail("Cannot write file", path, ENOSPC);
        // The disk starts on each piece while the next is copied, so that the flush at the
        // end waits only for the last ones.
        sync_file_range(fd, offset, written, SYNC_FILE_RANGE_WRITE);
        offset += written;
        data += written;
        size -= written;
    }
}

// Renames the named temporary file to the target's name unless that is taken; returns the
// errno of a failure, or 0.
int renameWithoutReplacing(const TTarget &target, TTemporary &temporary)
{
    const int folder = target.folderFd.fd();
    if (renameat2(folder, temporary.name().constData(), folder, target.name.constData(),
                  RENAME_NOREPLACE) == 0) {
        temporary.release();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link fails as well when the name is taken, and
    // the temporary name is removed afterwards.
    if (linkat(folder, temporary.name().constData(), folder, target.name.constData(), 0) == 0)
        return 0;
    return errno;
}

void nameKeepingExisting(const TTarget &target, TTemporary &temporary, const QString &path)
{
    const int error = temporary.isNamed()
                          ? renameWithoutReplacing(target, temporary)
                          : linkUnnamed(temporary.fd(), target.folderFd.fd(), target.name);
    if (error == EEXIST)
        throw TFileExistsError(QStringLiteral("%1 already exists").arg(displayNativeName(path)));
    if (error != 0)
        fail("Cannot write file", path, error);
}

void nameReplacingExisting(const TTarget &target, TTemporary &temporary, const QString &path)
{
    const int folder = target.folderFd.fd();
    if (!temporary.isNamed()) {
        // While the name is free, the copy takes it in one step.
        const int error = linkUnnamed(temporary.fd(), folder, target.name);
        if (error == 0)
            return;
        if (error != EEXIST)
            fail("Cannot write file", path, error);
        temporary.linkToTemporaryName(target, path);
    }
    // Looked at again right before the rename, since another program may have put something
    // else there while the copy was written.
    checkReplaceable(target, entryAt(target, path), TReplaceMode::ReplaceExisting, path);
    if (renameat(folder, temporary.name().constData(), folder, target.name.constData()) != 0)
        fail("Cannot write file", path, errno);
    temporary.release();
}

} // namespace

TSaveTestHooks &saveTestHooks()
{
    static TSaveTestHooks hooks;
    return hooks;
}

void saveFileAtomically(const QString &path, const char *data, qint64 size, TReplaceMode mode)
{
    TTarget target;
    openTarget(target, path, mode);
    // What the name would refuse is refused before any byte is written.
    const std::optional<struct stat> existing = entryAt(target, path);
    checkReplaceable(target, existing, mode, path);

    TTemporary temporary(target, path);
    if (existing && fchmod(temporary.fd(), existing->st_mode & 0777) != 0)
        fail("Cannot create file", path, errno);
    writeAll(temporary.fd(), data, size, path);
    if (fdatasync(temporary.fd()) != 0)
        fail("Cannot write file", path, errno);

    if (saveTestHooks().beforeNaming)
        saveTestHooks().beforeNaming();
    if (mode == TReplaceMode::KeepExisting)
        nameKeepingExisting(target, temporary, path);
    else
        nameReplacingExisting(target, temporary, path);

    // So that the new name survives a power cut too. The copy is in place by now, so a folder
    // that cannot be flushed does not turn the save into a failure.
    if (target.canSyncFolder)
        fsync(target.folderFd.fd());
}
