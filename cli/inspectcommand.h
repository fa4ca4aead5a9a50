// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportformat.h"

// Qt
#include <QStringList>

class TReportStream;

// Reports the located byte of each savegame in files, one line each on out, flushed as it is
// written. A file that cannot be read is reported on err instead; in JSON its object still goes
// to out. Returns the exit status: success only when every file was located.
int runInspect(const QStringList &files, TReportFormat format, TReportStream &out,
               TReportStream &err);
