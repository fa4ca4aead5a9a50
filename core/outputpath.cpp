// SPDX-License-Identifier: MIT
#include "core/outputpath.h"

#include "core/displays.h"
#include "toolkit/core/pathsplit.h"

// Puts the output prefix between folder and name, so the copy lands beside the savegame.
QString defaultOutputPath(const QString &savegamePath)
{
    return ExtractFilePath(savegamePath) + QLatin1String(Displays::OutputPrefix) +
           ExtractFileName(savegamePath);
}
