// SPDX-License-Identifier: MIT
#include "toolkit/core/commandarguments.h"

#include "toolkit/core/nativename.h"

// Qt
#include <QByteArray>

// Decodes the argv entries one by one in their order; an argc of 0 gives an empty list.
QStringList commandArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeNativeName(QByteArray(argv[i]));
    return arguments;
}
