#include "cli/verdict.h"

QString verdictFor(qint32 byte)
{
    if (byte >= 0x49)
        return QStringLiteral("stuck animation");
    if (byte >= 0x40)
        return QStringLiteral("working animation");
    return QStringLiteral("unknown");
}
