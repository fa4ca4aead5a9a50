// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QCommandLineOption>

// How a command reports each file.
enum class TReportFormat
{
    Plain, // one line of text per file, the float with the locale's decimal separator
    Json,  // one JSON object per line
};

// --json, which every command takes.
QCommandLineOption jsonOption();

// What the help says of the numbers in a JSON report.
QString jsonNumbersNote();
