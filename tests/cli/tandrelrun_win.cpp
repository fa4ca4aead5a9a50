// SPDX-License-Identifier: MIT
// The runs that only POSIX can make, on Windows: none is made (tandrelrun.h).
#include "tests/cli/tandrelrun.h"

TTandrelRun runTandrelWithFileSizeLimit(const QStringList &, qint64)
{
    return {};
}

TTandrelRun runTandrelOnTerminal(const QStringList &, const QString &)
{
    return {};
}

TTandrelRun runTandrelWithRawArguments(const QList<QByteArray> &)
{
    return {};
}
