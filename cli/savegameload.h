// SPDX-License-Identifier: MIT
#pragma once

#include "core/outcomes.h"

// Qt
#include <QString>

class TCliFrontEnd;
class TSavegameSource;
struct TListedFile;

// What loading one savegame gave: the locator's outcome, or an error about the file itself.
struct TSavegameLoad
{
    TLoadOutcome outcome = TLoadOutcome::NotASavegame;
    // The file could not be opened, read or held: the error's text, with the system's reason
    // when the open failed ("Cannot open file X: No such file or directory"). The outcome means
    // nothing then.
    QString readError;
    // The same without the file's name, for a line that names the file first
    // ("cannot open: No such file or directory").
    QString readProblem;

    bool isReadError() const { return !readError.isEmpty(); }
    bool located() const { return !isReadError() && outcome == TLoadOutcome::Found; }
    // The status the window would show, "Not a savegame" where it shows nothing, or the error.
    QString text() const;
};

// Loads the savegame at the front end's open path and locates its byte, reading it through
// source, which then holds it for the patch.
TSavegameLoad loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source);

// What a listed file that could not be reached gave (a folder -r could not read): its problem
// as the error.
TSavegameLoad unreadable(const TListedFile &file);

// The status of a file that could not be read, in JSON, where the error's words go to "reason".
QString readFailedStatus();

// Whether the walk to a located byte ended at or past the end of the savegame: the displays then
// show a byte the savegame does not hold, and there is nothing to patch.
bool isCutShort(const TCliFrontEnd &frontEnd);
