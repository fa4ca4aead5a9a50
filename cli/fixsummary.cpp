// SPDX-License-Identifier: MIT
#include "cli/fixsummary.h"

#include "cli/fixresult.h"

// Qt
#include <QStringList>

void TFixSummary::add(const TFixResult &result)
{
    ++FTotal;
    switch (result.outcome) {
    case TFixOutcome::Written:
        ++FRepaired;
        return;
    case TFixOutcome::AlreadyRepaired:
        ++FAlreadyRepaired;
        return;
    case TFixOutcome::RepairedCopy:
        ++FRepairedCopies;
        return;
    case TFixOutcome::AlreadyWorking:
        ++FAlreadyWorking;
        return;
    case TFixOutcome::NotLocated:
        ++FNotLocated;
        return;
    case TFixOutcome::ReadError:
    case TFixOutcome::WriteFailed:
        ++FFailed;
        return;
    default:
        break;
    }
    if (result.skipped())
        ++FSkipped;
}

QString TFixSummary::text(bool dryRun) const
{
    QStringList counts{QStringLiteral("%1 %2").arg(FRepaired).arg(
        dryRun ? QStringLiteral("to repair") : QStringLiteral("repaired"))};
    if (FAlreadyRepaired > 0)
        counts << QStringLiteral("%1 already repaired").arg(FAlreadyRepaired);
    if (FRepairedCopies > 0)
        counts << QStringLiteral("%1 repaired copies left alone").arg(FRepairedCopies);
    counts << QStringLiteral("%1 already working").arg(FAlreadyWorking)
           << QStringLiteral("%1 skipped").arg(FSkipped)
           << QStringLiteral("%1 not located").arg(FNotLocated);
    if (FFailed > 0)
        counts << QStringLiteral("%1 failed").arg(FFailed);
    return QStringLiteral("%1 savegames: %2").arg(FTotal).arg(counts.join(QStringLiteral(", ")));
}
