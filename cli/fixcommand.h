// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportformat.h"
#include "core/displays.h"

// Qt
#include <QString>
#include <QStringList>

class TReportStream;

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
int runFix(const QStringList &files, const TFixOptions &options, TReportStream &out,
           TReportStream &err);
