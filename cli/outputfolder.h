// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// The folder a copy at path is made in: the path's folder part without its last separator
// unless that is a root, "." for a bare name.
QString outputFolder(const QString &path);

// Why no copy can be put at path for the folder it lies in, or nothing when the folder takes
// one: "the folder saves/new does not exist", "saves/file is not a folder", "cannot write in the
// folder saves: Permission denied". The save still checks for itself; this names the folder
// where the save's own error would name only the file.
QString outputFolderProblem(const QString &path);
