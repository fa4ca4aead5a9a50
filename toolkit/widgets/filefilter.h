// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QList>
#include <QString>

// One entry of a file dialog's filter: the name the user sees and the same entry as Qt's file
// dialog takes it, "Name (patterns)".
struct TFilterEntry
{
    QString name;
    QString nameFilter;
};

// Splits a filter of the form "Savegames|*.ess|All files|*.*" into its entries. Patterns within
// an entry are separated by ";". The pattern "*.*" means every file, also one whose name has no
// dot, so it becomes "*"; a name without a pattern after it is dropped.
QList<TFilterEntry> filterEntries(const QString &filter);
