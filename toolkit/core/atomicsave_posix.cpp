// SPDX-License-Identifier: MIT
// The POSIX half of the save: see atomicsave.h.
#include "toolkit/core/atomicsave.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/filedescriptor.h"
#include "toolkit/core/filekind.h"
#include "toolkit/core/filestatus_posix.h"
#include "toolkit/core/linkrule_posix.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/removeonsignal.h"
#include "toolkit/core/savedattributes.h"
#include "toolkit/core/systemmessage.h"

// Qt
#include <QRandomGenerator>
// C++
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
// POSIX
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 WritePiece = qint64(8) << 20;
// The blocks of zeros that a copy with holes leaves unwritten: the pages of the file system.
constexpr qint64 HoleBlock = 4096;
constexpr int TemporaryNameTries = 100;
// As many links as the system follows in one path.
constexpr int MaxLinkDepth = 40;

using TKind = TFileFault::TKind;

[[noreturn]] void fail(TKind kind, const QString &path, int error)
{
    throw TFileWriteError(TFileFault{kind, path, systemMessage(error)});
}

// The test's say on a call about to be made: 0 lets it run, an errno fails it unmade.
int injected(TSaveCall call)
{
    const TSaveTestHooks &hooks = saveTestHooks();
    if (call == TSaveCall::OpenUnnamed && hooks.withoutUnnamedTemporary)
        return EOPNOTSUPP;
    return hooks.call ? hooks.call(call) : 0;
}

// Makes the call unless the test fails it; -1 with errno set on failure, as the call does.
template <typename Call> int made(TSaveCall call, Call &&makeIt)
{
    int result = -1;
    if (const int error = injected(call))
        errno = error;
    else
        result = int(makeIt());
    if (const auto &told = saveTestHooks().made) {
        const int error = errno;
        told(call);
        errno = error;
    }
    return result;
}

// The folder that the copy is written in and the name it takes there.
struct TTarget
{
    QByteArray folder;
    QByteArray name;
    TFileDescriptor folderFd;
    bool canSyncFolder = true;
};

void openTarget(TTarget &target, const QByteArray &encoded, const QString &path)
{
    const qsizetype slash = encoded.lastIndexOf('/');
    target.name = encoded.mid(slash + 1);
    target.folder = slash < 0    ? QByteArray(".")
                    : slash == 0 ? QByteArray("/")
                                 : encoded.left(slash);
    if (target.name.isEmpty() || target.name == "." || target.name == "..")
        fail(TKind::CannotCreate, path, EISDIR);

    // Read access lets the folder be flushed; a folder that may be written but not listed is
    // used all the same.
    int fd = open(target.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool canSync = true;
    if (fd < 0 && errno == EACCES) {
        fd = open(target.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        canSync = false;
    }
    if (fd < 0)
        fail(TKind::CannotCreate, path, errno);
    target.folderFd.reset(fd);
    target.canSyncFolder = canSync;
}

// What stands at the target's name, not following a symbolic link; nothing when it is free.
std::optional<struct stat> entryAt(const TTarget &target, const QString &path)
{
    struct stat status
    {};
    if (fstatat(target.folderFd.fd(), target.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return status;
    if (errno != ENOENT)
        fail(TKind::CannotCreate, path, errno);
    return std::nullopt;
}

// The system's own rule for links in shared folders, on the folder the link stands in.
bool mayFollow(const TTarget &target, const struct stat &link)
{
    struct stat folder
    {};
    return fstat(target.folderFd.fd(), &folder) == 0 && mayFollowLink(folder, link);
}

// Moves the target along the symbolic links at its name to the entry they lead to, so that the
// links stay and the file they name is replaced.
void followLinks(TTarget &target, const QString &path)
{
    for (int depth = 0;; ++depth) {
        const std::optional<struct stat> entry = entryAt(target, path);
        if (!entry) {
            if (depth == 0)
                return;
            // Writing there would create a file wherever the link's maker chose.
            throw TFileWriteError(TFileFault{TKind::ReplaceDanglingLink, path});
        }
        if (!S_ISLNK(entry->st_mode))
            return;
        if (depth == MaxLinkDepth)
            fail(TKind::CannotReplace, path, ELOOP);
        if (!mayFollow(target, *entry))
            throw TFileWriteError(TFileFault{TKind::OthersLink, path});
        char buffer[PATH_MAX];
        const ssize_t length =
            readlinkat(target.folderFd.fd(), target.name.constData(), buffer, sizeof buffer);
        if (length < 0)
            fail(TKind::CannotReplace, path, errno);
        if (length == ssize_t(sizeof buffer) || length == 0)
            fail(TKind::CannotReplace, path, ENAMETOOLONG);
        QByteArray next(buffer, length);
        if (!next.startsWith('/'))
            next = target.folder + '/' + next;
        openTarget(target, next, path);
    }
}

bool isLoadedFile(const struct stat &entry, const TSaveOptions &options)
{
    return options.loadedFile && S_ISREG(entry.st_mode) &&
           TFileIdentity{entry.st_dev, entry.st_ino} == *options.loadedFile;
}

[[noreturn]] void refuseChanged(const QString &path)
{
    throw TFileChangedError(TFileFault{TKind::ChangedWhileRepaired, path});
}

// Refuses what the mode does not let the copy replace.
void checkReplaceable(const TTarget &target, const std::optional<struct stat> &existing,
                      const TSaveOptions &options, const QString &path)
{
    if (options.mode == TReplaceMode::ReplaceLoadedFile) {
        // The entry that is replaced, and what the path leads to now, links followed by the
        // system: a link at the path pointed elsewhere since must not be missed either.
        struct stat now
        {};
        if (!existing || !isLoadedFile(*existing, options) ||
            stat(encodeNativeName(path).constData(), &now) != 0 || !isLoadedFile(now, options))
            refuseChanged(path);
    }
    if (!existing)
        return;
    if (options.mode == TReplaceMode::KeepExisting)
        throw TFileExistsError(TFileFault{TKind::AlreadyExists, path});
    if (!S_ISREG(existing->st_mode))
        throw TFileWriteError(TFileFault{TKind::ReplaceNotRegular, path,
                                         fileKindText(fileKindOf(existing->st_mode))});
    // A read-only file is not replaced, though its folder would allow it; nor is one without a
    // write bit for its owner, though root could write it.
    if ((existing->st_mode & S_IWUSR) == 0)
        fail(TKind::CannotReplace, path, EACCES);
    if (faccessat(target.folderFd.fd(), target.name.constData(), W_OK, AT_EACCESS) != 0)
        fail(TKind::CannotReplace, path, errno);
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
    TTemporary(const TTarget &target, const QString &path, mode_t mode);
    TTemporary(const TTemporary &) = delete;
    TTemporary &operator=(const TTemporary &) = delete;
    ~TTemporary() { removeName(); }

    int fd() const { return FFile.fd(); }
    bool isNamed() const { return !FName.isEmpty(); }
    const QByteArray &name() const { return FName; }

    // Closes the copy before it takes its name, with the result checked: a file system that
    // reports write errors only at the close (network and FUSE ones do) fails the save there.
    // An unnamed copy needs its descriptor to take a name, so a duplicate is closed: the file
    // system hears of every close and reports the errors of the data written so far.
    void closeChecked(const QString &path);
    // Gives the unnamed file a temporary name, from which it can be renamed over a file.
    void linkToTemporaryName(const TTarget &target, const QString &path);
    // The name was taken over by the copy: nothing to remove any more.
    void release();

private:
    bool openUnnamed(const QString &path, mode_t mode);
    void openNamed(const TTarget &target, const QString &path, mode_t mode);
    void setName(const QByteArray &name);
    void removeName();

    int FFolderFd;
    TFileDescriptor FFile;
    QByteArray FName;
    std::unique_ptr<TRemoveOnSignal> FRemoveOnSignal;
};

TTemporary::TTemporary(const TTarget &target, const QString &path, mode_t mode)
    : FFolderFd(target.folderFd.fd())
{
    if (!openUnnamed(path, mode))
        openNamed(target, path, mode);
}

bool TTemporary::openUnnamed(const QString &path, mode_t mode)
{
    const int fd = made(TSaveCall::OpenUnnamed, [&] {
        return openat(FFolderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    });
    if (fd >= 0) {
        FFile.reset(fd);
        return true;
    }
    // The file system, or an old kernel, has no unnamed temporary files.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
    fail(TKind::CannotCreate, path, errno);
}

void TTemporary::openNamed(const TTarget &target, const QString &path, mode_t mode)
{
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryName(target);
        // A signal between the name's creation and its registration would leave it behind.
        const TSignalsHeld held;
        const int fd = made(TSaveCall::OpenNamed, [&] {
            return openat(FFolderFd, name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        });
        if (fd >= 0) {
            FFile.reset(fd);
            setName(name);
            return;
        }
        if (errno != EEXIST)
            fail(TKind::CannotCreate, path, errno);
    }
    fail(TKind::CannotCreate, path, EEXIST);
}

void TTemporary::setName(const QByteArray &name)
{
    // Armed while the signals are held, so before any signal can see the name.
    FName = name;
    FRemoveOnSignal = std::make_unique<TRemoveOnSignal>(FFolderFd, name);
}

void TTemporary::removeName()
{
    if (!FName.isEmpty())
        unlinkat(FFolderFd, FName.constData(), 0);
    release();
}

void TTemporary::release()
{
    FRemoveOnSignal.reset();
    FName.clear();
}

void TTemporary::closeChecked(const QString &path)
{
    int result = 0;
    if (isNamed()) {
        result = made(TSaveCall::Close, [&] { return FFile.closeChecked(); });
    } else {
        TFileDescriptor duplicate(fcntl(fd(), F_DUPFD_CLOEXEC, 0));
        if (!duplicate.isOpen())
            fail(TKind::CannotWrite, path, errno);
        result = made(TSaveCall::Close, [&] { return duplicate.closeChecked(); });
    }
    if (result != 0)
        fail(TKind::CannotWrite, path, errno);
}

// Links the open unnamed file to name in the folder; returns the errno of a failure, or 0.
int linkUnnamed(int fd, int folderFd, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (made(TSaveCall::LinkUnnamed, [&] {
            return linkat(AT_FDCWD, self.constData(), folderFd, name.constData(),
                          AT_SYMLINK_FOLLOW);
        }) == 0)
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
        const TSignalsHeld held;
        const int error = linkUnnamed(fd(), FFolderFd, name);
        if (error == 0) {
            setName(name);
            return;
        }
        if (error != EEXIST)
            fail(TKind::CannotWrite, path, error);
    }
    fail(TKind::CannotWrite, path, EEXIST);
}

// Appends the pieces of the copy in turn. With holes kept, a block of zeros that lies whole on
// a block of the file is skipped rather than written, and so stays a hole.
class TCopyWriter
{
public:
    TCopyWriter(int fd, const QString &path, bool keepHoles)
        : FFd(fd), FPath(path), FKeepHoles(keepHoles)
    {}

    void write(const char *data, qint64 size);
    // Gives the file its whole size where it ends in a hole.
    void finish();

private:
    void writeData(const char *data, qint64 size);

    int FFd;
    const QString &FPath;
    bool FKeepHoles;
    qint64 FOffset = 0;
    qint64 FStarted = 0; // where the disk has not been told to start yet
};

bool isZeros(const char *data, qint64 size)
{
    return size > 0 && data[0] == 0 && std::memcmp(data, data + 1, std::size_t(size - 1)) == 0;
}

void TCopyWriter::write(const char *data, qint64 size)
{
    if (!FKeepHoles)
        return writeData(data, size);
    // The bytes between two holes go out in one write.
    const char *stretch = data;
    qint64 stretchSize = 0;
    while (size > 0) {
        // Up to the end of the file's block, so that a hole covers whole blocks.
        const qint64 length = std::min(size, HoleBlock - (FOffset + stretchSize) % HoleBlock);
        if (length == HoleBlock && isZeros(data, length)) {
            writeData(stretch, stretchSize);
            FOffset += length;
            stretch = data + length;
            stretchSize = 0;
        } else {
            stretchSize += length;
        }
        data += length;
        size -= length;
    }
    writeData(stretch, stretchSize);
}

void TCopyWriter::finish()
{
    struct stat status
    {};
    if (fstat(FFd, &status) != 0)
        fail(TKind::CannotWrite, FPath, errno);
    if (status.st_size < FOffset && ftruncate(FFd, FOffset) != 0)
        fail(TKind::CannotWrite, FPath, errno);
}

void TCopyWriter::writeData(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = made(TSaveCall::Write, [&] {
            return pwrite(FFd, data, std::size_t(std::min(size, WritePiece)), FOffset);
        });
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(TKind::CannotWrite, FPath, errno);
        }
        // A write cut short (a full disk, the file-size limit) is tried again for the rest,
        // and that try reports the reason.
        if (written == 0)
            fail(TKind::CannotWrite, FPath, ENOSPC);
        FOffset += written;
        // The disk starts on each stretch of 8 MiB while the next is copied, so that the flush
        // at the end waits only for the last ones; smaller stretches (a copy passes through a
        // small buffer) would make the disk write in small pieces.
        if (FOffset - FStarted >= WritePiece) {
            sync_file_range(FFd, FStarted, FOffset - FStarted, SYNC_FILE_RANGE_WRITE);
            FStarted = FOffset;
        }
        data += written;
        size -= written;
    }
}

bool isRefusedHere(int error)
{
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

// Renames the named temporary file to the target's name unless that is taken; returns the
// errno of a failure, or 0.
int renameWithoutReplacing(const TTarget &target, TTemporary &temporary)
{
    const int folder = target.folderFd.fd();
    const char *from = temporary.name().constData();
    const char *to = target.name.constData();
    if (made(TSaveCall::RenameNoReplace,
             [&] { return renameat2(folder, from, folder, to, RENAME_NOREPLACE); }) == 0) {
        temporary.release();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link fails as well when the name is taken, and
    // the temporary name is removed afterwards.
    if (made(TSaveCall::HardLink, [&] { return linkat(folder, from, folder, to, 0); }) == 0)
        return 0;
    if (!isRefusedHere(errno))
        return errno;
    // Nor hard links (FAT, some FUSE file systems): the free name is taken with an empty file
    // of our own, which the copy then replaces. Another program that replaced that file in
    // between would lose it, but its name was free when the save began. No signal may leave
    // the empty file behind: it comes once the copy has replaced it, or it is gone.
    const TSignalsHeld held;
    const int reservation = made(TSaveCall::Reserve, [&] {
        return openat(folder, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (reservation < 0)
        return errno;
    close(reservation);
    if (renameat(folder, from, folder, to) != 0) {
        const int error = errno;
        unlinkat(folder, to, 0);
        return error;
    }
    temporary.release();
    return 0;
}

void nameKeepingExisting(const TTarget &target, TTemporary &temporary, const QString &path)
{
    const int error = temporary.isNamed()
                          ? renameWithoutReplacing(target, temporary)
                          : linkUnnamed(temporary.fd(), target.folderFd.fd(), target.name);
    if (error == EEXIST)
        throw TFileExistsError(TFileFault{TKind::AlreadyExists, path});
    if (error != 0)
        fail(TKind::CannotWrite, path, error);
}

// In place, the copy and what stands at the name exchange names in one step, so that what is
// replaced is checked after the fact: when it is not the loaded file (another program put a
// file there since the last look), the two are exchanged back. Returns false where the file
// system cannot exchange two names.
bool exchangeWithLoadedFile(const TTarget &target, TTemporary &temporary,
                            const TSaveOptions &options, const QString &path)
{
    const int folder = target.folderFd.fd();
    const char *copy = temporary.name().constData();
    const char *name = target.name.constData();
    const auto exchange = [&] {
        return made(TSaveCall::Exchange,
                    [&] { return renameat2(folder, copy, folder, name, RENAME_EXCHANGE); });
    };
    const auto entry = [&] {
        struct stat status
        {};
        return fstatat(folder, copy, &status, AT_SYMLINK_NOFOLLOW) == 0
                   ? TFileIdentity{status.st_dev, status.st_ino}
                   : TFileIdentity{};
    };
    const TFileIdentity ours = entry();
    if (exchange() != 0) {
        if (errno == EINVAL || errno == ENOSYS)
            return false;
        // Nothing to exchange with: the savegame's name went since the last look.
        if (errno == ENOENT)
            refuseChanged(path);
        fail(TKind::CannotWrite, path, errno);
    }
    // The temporary name holds what stood at the name; the copy's removal on a signal or at the
    // end now removes that.
    if (options.loadedFile && entry() == *options.loadedFile)
        return true;
    const bool putBack = exchange() == 0;
    const int error = errno;
    // Whatever is not the copy must not go with the temporary name, also where another program
    // moved files around the name meanwhile: it stays there.
    if (!putBack || entry() != ours) {
        const QByteArray kept = target.folder + '/' + temporary.name();
        temporary.release();
        TFileFault fault(TKind::ChangedNotPutBack, path,
                         putBack ? QString() : systemMessage(error));
        fault.other = decodeNativeName(kept);
        throw TFileChangedError(fault);
    }
    refuseChanged(path);
}

void nameReplacingExisting(const TTarget &target, TTemporary &temporary,
                           const TSaveOptions &options, const QString &path)
{
    const int folder = target.folderFd.fd();
    if (!temporary.isNamed()) {
        // While the name is free, the copy takes it in one step; in place there must be the
        // loaded file, so the name is not free.
        if (options.mode != TReplaceMode::ReplaceLoadedFile) {
            const int error = linkUnnamed(temporary.fd(), folder, target.name);
            if (error == 0)
                return;
            if (error != EEXIST)
                fail(TKind::CannotWrite, path, error);
        }
        temporary.linkToTemporaryName(target, path);
    }
    // Looked at again right before the rename, since another program may have put something
    // else there while the copy was written.
    checkReplaceable(target, entryAt(target, path), options, path);
    if (options.mode == TReplaceMode::ReplaceLoadedFile &&
        exchangeWithLoadedFile(target, temporary, options, path))
        return;
    if (made(TSaveCall::Rename, [&] {
            return renameat(folder, temporary.name().constData(), folder, target.name.constData());
        }) != 0)
        fail(TKind::CannotWrite, path, errno);
    temporary.release();
}

} // namespace

int madeSaveCall(TSaveCall call, const std::function<int()> &makeIt)
{
    return made(call, makeIt);
}

TSaveReport saveFileAtomically(const QString &path, const TCopyProducer &produce,
                               const TSaveOptions &options)
{
    TTarget target;
    openTarget(target, encodeNativeName(path), path);
    if (options.mode != TReplaceMode::KeepExisting)
        followLinks(target, path);
    // What the name would refuse is refused before any byte is written.
    const std::optional<struct stat> existing = entryAt(target, path);
    checkReplaceable(target, existing, options, path);

    TTemporary temporary(target, path, options.newFileMode & 0777);
    TSaveReport report;
    if (existing)
        report.notKept = takeOverAttributes(temporary.fd(), target.folderFd.fd(), target.folder,
                                            target.name, *existing, path);
    TCopyWriter writer(temporary.fd(), path, options.keepHoles);
    produce([&writer](const char *data, qint64 size) { writer.write(data, size); });
    writer.finish();
    if (made(TSaveCall::Flush, [&] { return fdatasync(temporary.fd()); }) != 0)
        fail(TKind::CannotWrite, path, errno);
    temporary.closeChecked(path);

    if (saveTestHooks().beforeNaming)
        saveTestHooks().beforeNaming();
    {
        // The naming is finished or undone before a signal ends the program: a name reserved
        // and renamed over, two names exchanged and checked, a name taken and released.
        const TSignalsHeld held;
        if (options.mode == TReplaceMode::KeepExisting)
            nameKeepingExisting(target, temporary, path);
        else
            nameReplacingExisting(target, temporary, options, path);
    }

    // So that the new name survives a power cut too. The copy is in place by now, so a folder
    // that cannot be flushed does not turn the save into a failure.
    if (target.canSyncFolder)
        made(TSaveCall::FlushFolder, [&] { return fsync(target.folderFd.fd()); });
    return report;
}
