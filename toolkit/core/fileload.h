// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/fileidentity.h"
#include "toolkit/core/imagebuffer.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <functional>

// Reads the whole regular file at path (a symbolic link to one is fine) into a new buffer,
// through TFileReader and with its rules: anything else (folder, named pipe, socket, device) is
// refused before a byte is read, and nothing here can block on it. A file larger than maxSize
// bytes, also one that grows beyond it while it is read, is refused as well.
//
// A file that changes while it is read is refused ("... changed while it was read"): one that
// delivers other than the bytes it reported when it was opened, or whose device, inode, size or
// modification time differ afterwards, for the open file or the file its name leads to then.
// The system's own files (/proc, /sys) report no true size; they are taken as they deliver.
//
// The buffer is a copy of the bytes read: what another program writes to the file later, or a
// truncation, does not reach it. Tells loaded, when given, which file it read. Throws
// TFileOpenError, TFileReadError or TOutOfMemoryError.
TImageBuffer loadFile(const QString &path, qint64 maxSize, TLoadedFile *loaded = nullptr);

// For tests only; production code never sets it.
struct TLoadTestHooks
{
    // Runs once the file is open and its size taken, right before the first byte is read: a
    // test can play another program that truncates the file or appends to it.
    std::function<void()> beforeReading;
};
TLoadTestHooks &loadTestHooks();
