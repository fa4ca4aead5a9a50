// SPDX-License-Identifier: MIT
#include "core/outcomes.h"

// Maps the outcome of a load or of a patch to its status line text. NotASavegame leaves the switch
// and gets the null QString at the end, which counts as empty.
QString statusText(TLoadOutcome outcome)
{
    switch (outcome) {
    case TLoadOutcome::Found:
        return QStringLiteral("Byte found");
    case TLoadOutcome::DataNotFound:
        return QStringLiteral("Data not found");
    case TLoadOutcome::CouldNotReadFiletype:
        return QStringLiteral("Could not read filetype");
    case TLoadOutcome::NotASavegame:
        break;
    }
    return QString();
}

QString statusText(TPatchOutcome outcome)
{
    return outcome == TPatchOutcome::WriteSuccess ? QStringLiteral("Write success")
                                                  : QStringLiteral("Write failed");
}
