// SPDX-License-Identifier: MIT
#include "toolkit/core/filereader.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/systemmessage.h"

// C++
#include <cerrno>
// POSIX
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

void TFileReader::open(const QString &path, qint64 maxSize)
{
    auto file = std::make_unique<TRegularFile>(path, maxSize);
    FFile = std::move(file);
    FPath = path;
}

TLoadedFile TFileReader::loadedFile() const
{
    const struct stat &status = FFile->status();
    return TLoadedFile{{status.st_dev, status.st_ino}, status.st_mode};
}

void TFileReader::readAt(qint64 offset, char *buffer, qint64 count) const
{
    while (count > 0) {
        const ssize_t delivered = pread(FFile->fd(), buffer, std::size_t(count), off_t(offset));
        if (delivered < 0 && errno == EINTR)
            continue;
        if (delivered < 0)
            throw TFileReadError(QStringLiteral("Cannot read file %1: %2")
                                     .arg(displayNativeName(FPath), systemMessage(errno)));
        if (delivered == 0)
            throwChanged();
        buffer += delivered;
        offset += delivered;
        count -= delivered;
    }
}

void TFileReader::checkUnchanged() const
{
    struct stat now
    {};
    if (fstat(FFile->fd(), &now) != 0 || !sameFile(now, FFile->status()))
        throwChanged();
    if (stat(encodeNativeName(FPath).constData(), &now) != 0 || !sameFile(now, FFile->status()))
        throwChanged();
}

void TFileReader::throwChanged() const
{
    throw TFileReadError(
        QStringLiteral("%1 changed while it was read").arg(displayNativeName(FPath)));
}
