/*
 * Walks a path from the root down and, at each part holding U+FFFD, compares the folder's raw
 * entries with that part both as bytes and as decoded text.
 */
#include "toolkit/widgets/exactname.h"

// Qt
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
// POSIX
#include <dirent.h>

namespace {

constexpr QChar Replacement(0xFFFD);

// Whether folder lists an entry of other bytes than name's that reads as name.
bool listsAnotherEntryReadAs(const QString &folder, const QString &name)
{
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened counts as listing no other entry, so the path passes.
    if (!listing)
        return false;
    const QByteArray bytes = QFile::encodeName(name);
    bool found = false;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray entryBytes(entry->d_name);
        // With UTF-8 names, the single byte FF reads as U+FFFD, which encodes as EF BF BD: equal
        // text, different bytes.
        if (entryBytes != bytes && QFile::decodeName(entryBytes) == name) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

} // namespace

bool isNameKeptExactly(const QString &path)
{
    if (!path.contains(Replacement))
        return true;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString &part : parts) {
        if (part.contains(Replacement) && listsAnotherEntryReadAs(folder, part))
            return false;
        folder += part + QLatin1Char('/');
    }
    return true;
}
