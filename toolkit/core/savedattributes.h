// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>
#include <QStringList>
// POSIX
#include <sys/stat.h>

// Gives the new file fd what the file it is about to replace had: its owner and group where the
// caller may set them (root always; others the group where they are a member of it), its
// permission bits (setuid, setgid and sticky bits left out) and its extended attributes, the
// access ACL among them. The replaced file is the entry name in the folder folderFd (whose path
// is folder), with the status existing. Returns what could not be kept: "owner", "group", "mode"
// (a file system that takes no permission bits) or an attribute's name. What the new file holds
// already is not set again. Throws TFileWriteError when the bits cannot be set for another
// reason.
QStringList takeOverAttributes(int fd, int folderFd, const QByteArray &folder,
                               const QByteArray &name, const struct stat &existing,
                               const QString &path);
