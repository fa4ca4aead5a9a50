// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

enum class TFileKind
{
    Regular,
    Folder,
    NamedPipe,
    Device,
    Socket,
    SymbolicLink,
    Other,
};

// What a file of the given kind is, in words for a message: "a named pipe", "a folder",
// "a device", "a socket", "a symbolic link", "a regular file".
QString fileKindText(TFileKind kind);
