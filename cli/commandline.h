// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QStringList>

class TReportStream;

// Parses the program's arguments (the program name first) and runs the command they name:
// "inspect" or "fix", or the help and version texts. Reports go to out, usage errors to err.
// Returns the exit status; a usage error touches no file.
int runCommandLine(const QStringList &arguments, TReportStream &out, TReportStream &err);
