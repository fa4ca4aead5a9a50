// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/filestatus.h"

// Qt
#include <QString>
#include <QtGlobal>

// The calls the file reader and the look at names make to the system, one half for each
// platform (filereader_posix.cpp and its Windows twin); everything above them is the same code
// on both. Names are handed over as they are, with every byte of a name that is no valid text.
// A result of 0 is success, any other the system's error number.
namespace FileCalls {

// An open file: a descriptor or a handle, whichever the system uses.
using THandle = qintptr;
inline constexpr THandle NoHandle = -1;

// What path leads to, symbolic links followed, without opening it.
int statusOfName(const QString &path, TFileStatus &status);
// Whether anything stands at path itself: a file of any kind, or a symbolic link, dangling or
// not.
bool entryExists(const QString &path);

// Opens path for reading, such that the open never waits (for a named pipe's writer, say) and
// the file never becomes the process's controlling terminal.
int openForReading(const QString &path, THandle &handle);
int statusOfOpen(THandle handle, TFileStatus &status);
// Reads up to count bytes at offset into buffer, asking again when a signal interrupts the
// call. Returns the count delivered, 0 at the end of the file, or minus the error number. Any
// thread may read the same handle at once.
qint64 readAt(THandle handle, char *buffer, qint64 count, qint64 offset);
// False for the system's own files (/proc, /sys), which make their contents as they are read:
// their size says nothing about it.
bool reportsTrueSize(THandle handle, const TFileStatus &status);
// The file is about to be read from its start to its end.
void adviseSequential(THandle handle);
void close(THandle handle);

} // namespace FileCalls
