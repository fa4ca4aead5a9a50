// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportformat.h"

// Qt
#include <QList>

class TReportStream;
struct TListedFile;

enum class TInspectMode
{
    Report,    // a line for each file
    ListStuck, // the names of the stuck savegames only
    AnyStuck,  // nothing: the exit status alone says whether one is stuck
};

struct TInspectOptions
{
    TInspectMode mode = TInspectMode::Report;
    TReportFormat format = TReportFormat::Plain;
    bool nullSeparated = false; // the names of ListStuck end with NUL, not a line end
};

// Reports the located byte of each savegame in files, one line each on out, flushed as it is
// written. A long list is read side by side; its lines come in the files' order all the same. A
// file that cannot be read is reported on err instead; in JSON its object still goes to out.
// Returns the exit status: success only when every file was located.
//
// ListStuck writes only the name of each stuck savegame, as the report shows it, or with
// nullSeparated its exact bytes and a NUL; AnyStuck writes nothing and stops at the first stuck
// one. Both still name a file that cannot be read on err, and count it as not stuck; they return
// success when at least one savegame is stuck, and ExitFileFailed when none is.
int runInspect(const QList<TListedFile> &files, const TInspectOptions &options, TReportStream &out,
               TReportStream &err);
