// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <utility>

// What went wrong with a file, as values: what happened, the path and the system's reason. Each
// front end makes its own text of them (the window's error box faultMessage, the command line a
// line that names the file first), so that no text is ever cut out of another.
struct TFileFault
{
    enum class TKind
    {
        None, // the error is not about a file
        // Reading a savegame
        CannotOpen, // reason: the system's ("No such file or directory")
        NotRegular, // reason: what the path is ("a folder")
        TooLarge,   // size: the largest file taken
        CannotRead, // reason: the system's
        Changed,    // the file changed while it was read
        NoMemory,   // size: the file's
        // Saving a copy
        CannotCreate,         // reason: the system's
        CannotWrite,          // reason: the system's
        CannotReplace,        // reason: the system's
        ReplaceDanglingLink,  // the path is a symbolic link to nothing
        OthersLink,           // the path is another user's symbolic link
        ChangedWhileRepaired, // in place, the path leads to another file by now
        ChangedNotPutBack,    // the same, and the file found there is left at other; reason:
                              // the system's, where putting it back failed
        AlreadyExists,
        ReplaceNotRegular, // reason: what the path is ("a folder")
    };

    TFileFault() = default;
    TFileFault(TKind kind, QString path, QString reason = QString(), qint64 size = 0)
        : kind(kind), path(std::move(path)), reason(std::move(reason)), size(size)
    {}

    TKind kind = TKind::None;
    QString path;
    QString reason;
    qint64 size = 0;
    QString other; // ChangedNotPutBack: where the file found at path is now
};

// The window's text for a fault: "Cannot open file X", "X is a folder, not a savegame file",
// "Cannot read file X: ...", "Cannot create file X: ...", and so on; the path shown with the
// bytes that are no valid UTF-8 as \xHH. Empty for TKind::None.
QString faultMessage(const TFileFault &fault);
