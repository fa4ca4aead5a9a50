// SPDX-License-Identifier: MIT
#include "toolkit/core/filekind.h"

// Gives a kind as a noun with its article, ready to stand after "is" in a sentence.
QString fileKindText(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Regular:
        return QStringLiteral("a regular file");
    case TFileKind::Folder:
        return QStringLiteral("a folder");
    case TFileKind::NamedPipe:
        return QStringLiteral("a named pipe");
    case TFileKind::Device:
        return QStringLiteral("a device");
    case TFileKind::Socket:
        return QStringLiteral("a socket");
    case TFileKind::SymbolicLink:
        return QStringLiteral("a symbolic link");
    // Leaves the switch to share the fallback text with a value outside the enumeration.
    case TFileKind::Other:
        break;
    }
    return QStringLiteral("a special file");
}
