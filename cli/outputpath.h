#pragma once

// Qt
#include <QString>

// The path the window proposes for the repaired copy: the folder part of the savegame's path
// (everything through its last "/"), "TNR_" and the name part. A relative path stays relative.
QString defaultOutputPath(const QString &savegamePath);
