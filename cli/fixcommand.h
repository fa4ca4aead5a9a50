#pragma once

#include "cli/reportformat.h"
#include "core/displays.h"

// Qt
#include <QString>
#include <QStringList>

class QTextStream;

struct TFixOptions
{
    QString presetText = Displays::defaultPresetText(); // hexadecimal, checked to be 00..FF
    QString outputPath;                                 // empty: the path the window proposes
    bool inPlace = false; // the repaired savegame replaces the original; no outputPath then
    bool replaceExisting = false;
    bool patchAll = false; // patch whatever the byte; otherwise only a stuck one
    TReportFormat format = TReportFormat::Plain;
};

// Repairs each savegame in files and reports each outcome in one line, flushed as it is written
// (see reportFix). Unless the options say to patch all, only a stuck savegame is written; a
// working one counts as done, one with an unknown byte is skipped. An existing output file is
// replaced only when the options say so, or in place. Returns the exit status: success only
// when every savegame was written or already working.
int runFix(const QStringList &files, const TFixOptions &options, QTextStream &out,
           QTextStream &err);
