// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QCommandLineOption>
#include <QString>

class TReportStream;

// The program's name in every text it shows, whatever path it was started from.
QString programName();

// Reports a wrong command line on err, with the hint to the program's help. Returns
// ExitUsageError.
int usageError(TReportStream &err, const QString &message);
// The same with the hint to another help ("tandrel fix --help").
int showUsageError(TReportStream &err, const QString &message, const QString &helpCommand);

// Writes a help text to out. Returns ExitSuccess.
int showHelp(TReportStream &out, const QString &text);

// Writes "tandrel VERSION" and the copyright and licence lines to out. Returns ExitSuccess.
int showVersion(TReportStream &out);

// -h, --help and -v, -V, --version, which the program and every command take.
QCommandLineOption helpOption();
QCommandLineOption versionOption();

// A parser's help text with its first line, where Qt names the program by the path it was
// started from, replaced by usage.
QString withUsageLine(const QString &helpText, const QString &usage);
