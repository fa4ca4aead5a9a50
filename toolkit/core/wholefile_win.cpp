// SPDX-License-Identifier: MIT
// The Windows half of the read of a list of names.
#include "toolkit/core/wholefile.h"

#include "toolkit/core/widepath_win.h"

// Windows
#include <windows.h>

namespace {

// Reads what handle holds to its end into into; returns 0 or the system's error code. A pipe
// whose writer has gone has ended.
int readAll(HANDLE handle, QByteArray &into)
{
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
            const DWORD error = GetLastError();
            return error == ERROR_BROKEN_PIPE ? 0 : int(error);
        }
        if (count == 0)
            return 0;
        into.append(buffer, qsizetype(count));
    }
}

} // namespace

int readWholeFile(const QString &path, QByteArray &into)
{
    if (path == QLatin1String("-"))
        return readAll(GetStdHandle(STD_INPUT_HANDLE), into);
    const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    const int error = readAll(handle, into);
    CloseHandle(handle);
    return error;
}
