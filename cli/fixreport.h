// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportformat.h"

class TReportStream;
struct TFixResult;

// Reports what fix did with one savegame in one line, flushed: on out, but for a file that
// could not be read or a copy that could not be written, which go to err with the program's name
// in front (and in JSON to out as well).
void reportFix(const TFixResult &result, TReportFormat format, TReportStream &out,
               TReportStream &err);
