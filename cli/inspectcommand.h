#pragma once

// Qt
#include <QStringList>

class QTextStream;

enum class TReportFormat
{
    Plain, // one line of text per file, the float with the locale's decimal separator
    Json,  // one JSON object per line
};

// Reports the located byte of each savegame in files, one line each, flushed as it is
// written. Returns the exit status: success only when every file was located.
int runInspect(const QStringList &files, TReportFormat format, QTextStream &out);
