// SPDX-License-Identifier: MIT
#pragma once

#include "core/outcomes.h"

// Qt
#include <QString>

class TCliFrontEnd;
class TSavegameSource;
struct TFileFault;
struct TListedFile;

// What loading one savegame gave: the locator's outcome, or an error about the file itself.
struct TSavegameLoad
{
    TLoadOutcome outcome = TLoadOutcome::NotASavegame;
    // The file could not be opened, read or held; the outcome means nothing then.
    bool readFailed = false;
    // Why, for a line that names the file first ("cannot open: No such file or directory").
    QString readProblem;

    bool isReadError() const { return readFailed; }
    bool located() const { return !readFailed && outcome == TLoadOutcome::Found; }
    // The status the window would show, or "Not a savegame" where it shows nothing; for a file
    // that could not be read, readFailedStatus().
    QString text() const;
};

// Loads the savegame at the front end's open path and locates its byte, reading it through
// source, which then holds it for the patch.
TSavegameLoad loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source);

// What a listed file that could not be reached gave (a folder -r could not read): its problem
// as the error.
TSavegameLoad unreadable(const TListedFile &file);

// Why a file could not be read, made from the error's values for a line that names the file
// first: "cannot open: No such file or directory", "a folder, not a savegame file", "cannot
// read: Input/output error", "changed while it was read", "not enough memory to load it (N
// bytes)", "cannot open: it is larger than N bytes".
QString readProblemText(const TFileFault &fault);

// The status of a file that could not be read, in JSON, where the error's words go to "reason".
QString readFailedStatus();

// Whether the walk to a located byte ended at or past the end of the savegame: the displays then
// show a byte the savegame does not hold, and there is nothing to patch.
bool isCutShort(const TCliFrontEnd &frontEnd);
