// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/fileidentity.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>
// C++
#include <functional>
#include <optional>

struct TSaveOptions
{
    TReplaceMode mode = TReplaceMode::ReplaceExisting;
    // The permission bits of a new file, less the umask: a copy takes its savegame's bits, so
    // that it is no wider to read than the savegame was.
    quint32 newFileMode = 0666;
    // With ReplaceLoadedFile, the one file that may be replaced.
    std::optional<TFileIdentity> loadedFile;
    // The savegame has holes: the copy's blocks of zeros are left as holes too, where the file
    // system has them (elsewhere the file system writes the zeros itself).
    bool keepHoles = false;
};

// What a save could not carry over from the file it replaced: "owner", "group", "mode" (on a
// file system without permission bits of its own, such as FAT) or the name of an extended
// attribute ("system.posix_acl_access" is the access ACL). Empty when everything was kept, and
// for a new file.
struct TSaveReport
{
    QStringList notKept;
};

// Our own save rather than QSaveFile, which replaces whatever stands at its name and checks
// neither the close nor the folder: a copy here may take its name only while the name is still
// free (no-replace naming), replaces only a regular file, has its close checked and its folder
// flushed, and follows a link only where the kernel itself would.
//
// Writes size bytes from data to a new file that takes the name path only when every byte is
// on disk, so that a failed save leaves the path exactly as it was and no temporary file
// behind.
//
// The copy is written to an unnamed temporary file in the path's folder (or, on a file system
// without those, to a hidden named one beside it that Ctrl-C, SIGTERM and SIGHUP remove), flushed
// with fdatasync, closed with its result checked, then given its name, and the folder is flushed
// too. With KeepExisting it takes the name only if the name is still free at that moment. With
// ReplaceExisting it replaces a regular file there that its owner may write, taking over the
// file's permission bits, its owner and group where the caller may set them, and its extended
// attributes and ACL; it is a new file, so other hard links keep the old contents. A symbolic
// link at the path is followed only where the system would follow it (not one of another user in
// a sticky folder that everyone may write, unless that user owns the folder) and never to create
// the file a dangling link names. Throws TFileWriteError, TFileExistsError when KeepExisting finds
// the name taken, or TFileChangedError when ReplaceLoadedFile finds another file.
TSaveReport saveFileAtomically(const QString &path, const char *data, qint64 size,
                               const TSaveOptions &options);

// Appends size bytes at data to the copy; throws TFileWriteError.
using TCopyAppend = std::function<void(const char *data, qint64 size)>;
// Hands the copy's bytes, in order, to append. An exception it throws abandons the save, which
// then leaves the path as it was, and goes on to the caller.
using TCopyProducer = std::function<void(const TCopyAppend &append)>;

// The same save, with the copy's bytes coming from produce instead of one block of memory: a
// copy of a large file passes through a small buffer, with every guarantee above.
TSaveReport saveFileAtomically(const QString &path, const TCopyProducer &produce,
                               const TSaveOptions &options);

// The calls of a save in their order; a test can watch them and make one fail.
enum class TSaveCall
{
    OpenUnnamed,     // the unnamed temporary file
    OpenNamed,       // the hidden named temporary file, where there are no unnamed ones
    ChangeMode,      // the copy takes the permission bits of the file it replaces
    Write,           // once for each piece
    Flush,           // fdatasync of the copy
    Close,           // the checked close, before the copy takes a name
    LinkUnnamed,     // the unnamed copy takes a name: its final one, or a temporary one
    RenameNoReplace, // a named copy takes its final name unless it is taken
    HardLink,        // the same where the rename has no such flag
    Reserve,         // the same where neither works: the free name is reserved, then renamed over
    Rename,          // a named copy replaces the file at its final name
    Exchange,        // in place: the copy and the loaded file exchange names, and back if the
                     // file that came out is not the loaded one
    FlushFolder,     // fsync of the folder once the copy has its name
};

// For tests only; production code never sets them.
struct TSaveTestHooks
{
    // Runs once the copy is complete on disk, right before it is given its name: a test can
    // play another program that creates the output meanwhile.
    std::function<void()> beforeNaming;
    // Takes the way of file systems without unnamed temporary files: their open fails with
    // EOPNOTSUPP.
    bool withoutUnnamedTemporary = false;
    // Told of each call right before it is made. A result other than 0 is taken as that call's
    // errno, and the call is not made.
    std::function<int(TSaveCall)> call;
    // Told of each call right after it was made or failed: a test can deliver a signal there.
    std::function<void(TSaveCall)> made;
};
TSaveTestHooks &saveTestHooks();

// For the parts of the save: makes the call unless the test hook fails it, and tells the hook;
// -1 with errno set on failure, as the call itself does.
int madeSaveCall(TSaveCall call, const std::function<int()> &makeIt);
