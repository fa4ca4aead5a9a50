// SPDX-License-Identifier: MIT
#pragma once

#include "cli/fixcommand.h"
#include "cli/fixresult.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <optional>

class TSavegameSource;

// The decisions fix makes for one savegame, in the order it makes them. Each returns the
// outcome when it ends the savegame's run there, nothing when the run goes on.

// Where the copy of file goes: the file itself in place, the proposed name in the output
// folder, the given output, or the name the window proposes.
QString outputPathFor(const QString &file, const TFixOptions &options);

// What the located savegame decides by itself (its address, size and byte in located): one
// that ends before its byte is always skipped; unless all are patched, a working byte counts as
// done and an unknown one is skipped.
std::optional<TFixOutcome> savegameOutcome(const TFixResult &located, const TFixOptions &options);

// The copy a fix is about to write: the byte put at the address, saved at the path.
struct TPlannedCopy
{
    QString path;
    qint64 address = 0;
    quint8 byte = 0;
};

// What stands at the copy's path decides: another user's link that the save would not follow,
// a folder, the very repair (done), or a file that may not be replaced. In place the savegame
// itself is replaced, and decides nothing here.
std::optional<TFixOutcome> outputOutcome(const TPlannedCopy &copy, TSavegameSource &savegame,
                                         const TFixOptions &options);

// What took the copy's path while the copy was written: the very repair, as when several runs
// repair the same savegame at once, counts as done; anything else is kept, and the savegame
// skipped. The savegame at file is read afresh, since the save let go of it.
TFixOutcome takenOutputOutcome(const TPlannedCopy &copy, const QString &file);

// How the save treats a file at the copy's path: in place only the very file that was loaded
// is replaced; otherwise an existing file only where the options say so.
TReplaceMode replaceModeFor(const TFixOptions &options);
