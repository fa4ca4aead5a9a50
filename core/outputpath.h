// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// The copy that both front ends propose for a savegame: its folder part (through the last
// separator), the output prefix and its name part. A relative path stays relative.
QString defaultOutputPath(const QString &savegamePath);
