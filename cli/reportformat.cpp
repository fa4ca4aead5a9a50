// SPDX-License-Identifier: MIT
#include "cli/reportformat.h"

QCommandLineOption jsonOption()
{
    return QCommandLineOption(QStringLiteral("json"),
                              QStringLiteral("Writes one JSON object per line."));
}

QString jsonNumbersNote()
{
    return QStringLiteral("With --json, address and byte are numbers in decimal; every text\n"
                          "shows them in hexadecimal.");
}
