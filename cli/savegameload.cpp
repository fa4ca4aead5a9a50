// SPDX-License-Identifier: MIT
#include "cli/savegameload.h"

#include "cli/clifrontend.h"
#include "cli/filelist.h"
#include "core/savegamelocator.h"
#include "core/savegamesource.h"
#include "toolkit/core/errors.h"

// C++
#include <exception>

// The failed read is tested first because outcome may still hold its initial NotASavegame, or even
// Found, when the load threw, and neither describes such a file.
QString TSavegameLoad::text() const
{
    if (readFailed)
        return readFailedStatus();
    if (outcome == TLoadOutcome::NotASavegame)
        return QStringLiteral("Not a savegame");
    return statusText(outcome);
}

// Each kind takes from the fault only what its sentence needs: the reason for opening and reading,
// the size for the two limits, nothing for a changed file.
QString readProblemText(const TFileFault &fault)
{
    using TKind = TFileFault::TKind;
    switch (fault.kind) {
    case TKind::CannotOpen:
        return QStringLiteral("cannot open: %1").arg(fault.reason);
    case TKind::NotRegular:
        return QStringLiteral("%1, not a savegame file").arg(fault.reason);
    case TKind::TooLarge:
        return QStringLiteral("cannot open: it is larger than %1 bytes").arg(fault.size);
    case TKind::CannotRead:
        return QStringLiteral("cannot read: %1").arg(fault.reason);
    case TKind::Changed:
        return QStringLiteral("changed while it was read");
    case TKind::NoMemory:
        return QStringLiteral("not enough memory to load it (%1 bytes)").arg(fault.size);
    default:
        // Not a fault of reading; its own sentence, whole.
        return faultMessage(fault);
    }
}

TSavegameLoad loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source)
{
    TSavegameLoad load;
    try {
        load.outcome = locateSavegameByte(frontEnd, source);
        // Checked only after the byte was located. When this throws, outcome is already stored,
        // but readFailed overrides it, so located() is false even for Found.
        source.checkUnchanged();
    } catch (const std::exception &error) {
        // Memory exhausted while the file was read, for one: that file fails, the rest go on.
        load.readFailed = true;
        // A TError that carries a fault gets the wording that follows a file's name; other
        // exceptions, and a TError of kind None, have no such values and give their own text.
        const auto *own = dynamic_cast<const TError *>(&error);
        load.readProblem = own && own->fault().kind != TFileFault::TKind::None
                               ? readProblemText(own->fault())
                               : errorText(error);
    }
    return load;
}

TSavegameLoad unreadable(const TListedFile &file)
{
    TSavegameLoad load;
    load.readFailed = true;
    load.readProblem = file.problem;
    return load;
}

QString readFailedStatus()
{
    return QStringLiteral("Read failed");
}

// Addresses count from 0: in a savegame of 100 bytes, 99 is the last one held and 100 is already
// cut short.
bool isCutShort(const TCliFrontEnd &frontEnd)
{
    return frontEnd.address() >= frontEnd.saveSize();
}
