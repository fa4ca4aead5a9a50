#pragma once

#include "core/displays.h"

// Qt
#include <QString>
#include <QStringList>

class QTextStream;

struct TFixOptions
{
    QString presetText = Displays::defaultPresetText(); // hexadecimal, checked to be 00..FF
    QString outputPath;                                 // empty: the path the window proposes
    bool replaceExisting = false;
};

// Writes the repaired copy of each savegame in files and reports each outcome in one line,
// flushed as it is written. An existing output file is replaced only when the options say so.
// Returns the exit status: success only when every copy was written.
int runFix(const QStringList &files, const TFixOptions &options, QTextStream &out);
