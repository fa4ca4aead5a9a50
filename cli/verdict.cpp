/*
 * Sorts a byte's value into a verdict and words it; verdictFor switches on verdictOf's result, so
 * text and verdict agree.
 */
#include "cli/verdict.h"

TVerdict verdictOf(qint32 byte)
{
    // The higher limit comes first, since 0x49 would also pass the test for 0x40.
    if (byte >= 0x49)
        return TVerdict::Stuck;
    if (byte >= 0x40)
        return TVerdict::Working;
    return TVerdict::Unknown;
}

QString verdictFor(qint32 byte)
{
    switch (verdictOf(byte)) {
    case TVerdict::Stuck:
        return QStringLiteral("stuck animation");
    case TVerdict::Working:
        return QStringLiteral("working animation");
    case TVerdict::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}
