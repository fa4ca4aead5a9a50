// SPDX-License-Identifier: MIT
#include "toolkit/core/filefault.h"

#include "toolkit/core/nativename.h"

// Builds the window's sentence for a fault: the kind picks the wording, and each path goes in
// through displayNativeName. Reason, size and other are read only by the kinds that carry them, so
// a fault built without the reason its kind needs gives a sentence with a gap. The switch has no
// default label, which lets a compiler warn of a kind added without a text.
QString faultMessage(const TFileFault &fault)
{
    using TKind = TFileFault::TKind;
    const QString path = displayNativeName(fault.path);
    switch (fault.kind) {
    case TKind::None:
        break;
    case TKind::CannotOpen:
        // The window shows the open's failure alone; the system's reason is the command line's.
        return QStringLiteral("Cannot open file %1").arg(path);
    case TKind::NotRegular:
        // Both values go in with one call, so a %2 inside the file name stays as it is.
        return QStringLiteral("%1 is %2, not a savegame file").arg(path, fault.reason);
    // The size is the limit, not the file's own: 1500 bytes against a maxSize of 1000 reads
    // "larger than 1000 bytes".
    case TKind::TooLarge:
        return QStringLiteral("Cannot open file %1: it is larger than %2 bytes")
            .arg(path)
            .arg(fault.size);
    case TKind::CannotRead:
        return QStringLiteral("Cannot read file %1: %2").arg(path, fault.reason);
    case TKind::Changed:
        return QStringLiteral("%1 changed while it was read").arg(path);
    case TKind::NoMemory:
        return QStringLiteral("not enough memory to load %1 (%2 bytes)").arg(path).arg(fault.size);
    case TKind::CannotCreate:
        return QStringLiteral("Cannot create file %1: %2").arg(path, fault.reason);
    case TKind::CannotWrite:
        return QStringLiteral("Cannot write file %1: %2").arg(path, fault.reason);
    case TKind::CannotReplace:
        return QStringLiteral("Cannot replace %1: %2").arg(path, fault.reason);
    case TKind::ReplaceDanglingLink:
        return QStringLiteral("Cannot replace %1: it is a symbolic link to nothing").arg(path);
    case TKind::OthersLink:
        return QStringLiteral("%1 is a symbolic link owned by another user").arg(path);
    case TKind::ChangedWhileRepaired:
        return QStringLiteral("%1 changed while it was repaired; nothing written").arg(path);
    case TKind::ChangedNotPutBack: {
        const QString text = QStringLiteral("%1 changed while it was repaired, and the file found "
                                            "there could not be put back: it is now %2")
                                 .arg(path, displayNativeName(fault.other));
        // The reason is formatted apart and then appended, so that a %1 inside either path is not
        // replaced by it.
        return fault.reason.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(fault.reason);
    }
    case TKind::AlreadyExists:
        return QStringLiteral("%1 already exists").arg(path);
    case TKind::ReplaceNotRegular:
        return QStringLiteral("Cannot replace %1: it is %2, not a regular file")
            .arg(path, fault.reason);
    }
    return QString();
}
