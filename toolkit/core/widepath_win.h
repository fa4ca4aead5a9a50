// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>
// C++
#include <string>

// Names between Qt and the Windows half. Both hold UTF-16, so a name passes unit for unit, an
// unpaired surrogate too (QString's own conversions check for a byte-order mark or replace what
// is not valid text, which would name another file).
std::wstring toWide(const QString &text);
QString fromWide(const wchar_t *text);
QString fromWide(const wchar_t *text, qsizetype length);

// The path as CreateFileW and the other wide calls take it at any length: absolute, with
// backslashes, and with the \\?\ prefix (\\?\UNC\ for a share), which lifts the MAX_PATH limit
// of 260 characters and hands the name to the file system as it is. A path that cannot be made
// absolute is handed on as given.
std::wstring systemPath(const QString &path);
