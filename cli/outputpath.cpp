#include "cli/outputpath.h"

QString defaultOutputPath(const QString &savegamePath)
{
    const qsizetype nameStart = savegamePath.lastIndexOf(QLatin1Char('/')) + 1;
    return savegamePath.left(nameStart) + QStringLiteral("TNR_") + savegamePath.mid(nameStart);
}
