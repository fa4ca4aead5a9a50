// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>

// Reads all that the file at path holds, or standard input for "-", into into, as far as it
// goes. Returns 0, or the errno of the open or read that failed. For a short list of names, not
// for a savegame: nothing checks that the file stays the same while it is read.
int readWholeFile(const QString &path, QByteArray &into);
