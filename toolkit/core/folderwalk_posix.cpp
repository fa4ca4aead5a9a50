// SPDX-License-Identifier: MIT
#include "toolkit/core/folderwalk.h"

#include "toolkit/core/nativename.h"

// C++
#include <algorithm>
#include <cerrno>
// POSIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool endsWithInAnyCase(const QByteArray &name, const QByteArray &suffix)
{
    return name.size() > suffix.size() && qstrnicmp(name.constData() + name.size() - suffix.size(),
                                                    suffix.constData(), suffix.size()) == 0;
}

// Walks the folder open at descriptor (which it closes), named path, into found.
void walk(int descriptor, const QByteArray &path, const QByteArray &suffix,
          QList<QByteArray> &found, TFolderWalk &walked)
{
    DIR *dir = fdopendir(descriptor);
    if (!dir) {
        walked.problems.append({decodeNativeName(path), errno});
        close(descriptor);
        return;
    }
    QList<QByteArray> folders;
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status = {};
        if (fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since it was listed: nothing to walk or read there.
            errno = 0;
            continue;
        }
        const QByteArray child = path + '/' + name;
        if (S_ISDIR(status.st_mode)) {
            folders << name;
        } else if (endsWithInAnyCase(name, suffix)) {
            // A link is listed unless it leads to a folder.
            struct stat target = {};
            if (!S_ISLNK(status.st_mode) || fstatat(dirfd(dir), entry->d_name, &target, 0) != 0 ||
                !S_ISDIR(target.st_mode))
                found << child;
        }
        errno = 0;
    }
    if (errno != 0)
        walked.problems.append({decodeNativeName(path), errno});
    for (const QByteArray &name : std::as_const(folders)) {
        const int child =
            openat(dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            walked.problems.append({decodeNativeName(path + '/' + name), errno});
        else
            walk(child, path + '/' + name, suffix, found, walked);
    }
    closedir(dir);
}

} // namespace

TFolderWalk filesUnder(const QString &folder, const QString &suffix)
{
    TFolderWalk walked;
    QByteArray path = encodeNativeName(folder);
    // "saves/" lists "saves/a.ess"; "/" stays the root.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const int descriptor = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        walked.problems.append({folder, errno});
        return walked;
    }
    QList<QByteArray> found;
    walk(descriptor, path == "/" ? QByteArray() : path, encodeNativeName(suffix), found, walked);
    std::sort(found.begin(), found.end());
    for (const QByteArray &file : std::as_const(found))
        walked.files << decodeNativeName(file);
    return walked;
}
