// SPDX-License-Identifier: MIT
#include "toolkit/core/commandarguments.h"

#include "toolkit/core/widepath_win.h"

// Windows
#include <windows.h>

#include <shellapi.h>

QStringList commandArguments(int argc, char *argv[])
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Only when the system is out of memory: the narrow ones are better than none.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return arguments;
    }
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments << fromWide(wide[i]);
    LocalFree(wide);
    return arguments;
}
