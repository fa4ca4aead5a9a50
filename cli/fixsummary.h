// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

struct TFixResult;

// The counts of a fix run's outcomes, for the line that closes a batch on a terminal.
class TFixSummary
{
public:
    void add(const TFixResult &result);

    // "20 savegames: 6 repaired, 9 already working, 3 skipped, 2 not located", with the already
    // repaired, the repaired copies left alone and the failed ones where there are any; a dry run
    // says "to repair".
    QString text(bool dryRun) const;

private:
    int FTotal = 0;
    int FRepaired = 0;
    int FAlreadyRepaired = 0;
    int FRepairedCopies = 0;
    int FAlreadyWorking = 0;
    int FSkipped = 0;
    int FNotLocated = 0;
    int FFailed = 0;
};
