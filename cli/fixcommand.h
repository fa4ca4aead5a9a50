// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportformat.h"
#include "core/displays.h"

// Qt
#include <QList>
#include <QString>

class TReportStream;
struct TListedFile;

struct TFixOptions
{
    QString presetText = Displays::defaultPresetText(); // hexadecimal, checked to be 00..FF
    QString outputPath;                                 // empty: the path the window proposes
    QString outputFolder; // not empty: each copy goes here under the name the window proposes
    bool inPlace = false; // the repaired savegame replaces the original; no outputPath then
    bool replaceExisting = false;
    bool patchAll = false; // patch whatever the byte; otherwise only a stuck one
    bool dryRun = false;   // decide everything, write nothing
    TReportFormat format = TReportFormat::Plain;
};

// Repairs each savegame in files and reports each outcome in one line, flushed as it is written
// (see reportFix). Unless the options say to patch all, only a stuck savegame is written; a
// working one counts as done, one with an unknown byte is skipped, and one that ends before its
// byte is always skipped. An existing output that holds exactly this repair counts as done; one
// that differs is replaced only when the options say so, or in place. After more than one
// savegame, a summary goes to err when that is a terminal. Returns the exit status: success only
// when every savegame was written, already repaired or already working; a dry run returns what
// the real run would.
//
// Unless a copy is named (outputPath) or the savegame is repaired in place, no copy is made of a
// repaired copy: of a savegame whose path is the proposed copy of another one in files, or whose
// name is the prefix and the name of a file beside it. It is skipped and counts as done. With an
// output folder, savegames whose copies would have the same path are all skipped, and reported
// before anything is written.
int runFix(const QList<TListedFile> &files, const TFixOptions &options, TReportStream &out,
           TReportStream &err);
