// SPDX-License-Identifier: MIT
// The POSIX half of the link rule: see linkrule.h.
#include "toolkit/core/linkrule_posix.h"
#include "toolkit/core/linkrule.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QByteArray>
// POSIX
#include <limits.h>
#include <unistd.h>

namespace {

// As many links as the system follows in one path.
constexpr int MaxLinkDepth = 40;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

bool mayFollowLink(const struct stat &folder, const struct stat &link)
{
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

bool isDistrustedLink(const QString &path)
{
    QByteArray current = encodeNativeName(path);
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        struct stat entry
        {};
        if (lstat(current.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return false;
        const QByteArray folder = folderOf(current);
        struct stat folderStatus
        {};
        if (stat(folder.constData(), &folderStatus) != 0)
            return false;
        if (!mayFollowLink(folderStatus, entry))
            return true;
        char buffer[PATH_MAX];
        const ssize_t length = readlink(current.constData(), buffer, sizeof buffer);
        if (length <= 0 || length == ssize_t(sizeof buffer))
            return false;
        const QByteArray next(buffer, length);
        current = next.startsWith('/') ? next : folder + '/' + next;
    }
    return false;
}
