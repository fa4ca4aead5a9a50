#include "cli/reportformat.h"

QCommandLineOption jsonOption()
{
    return QCommandLineOption(QStringLiteral("json"),
                              QStringLiteral("Writes one JSON object per line."));
}
