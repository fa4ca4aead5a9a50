// SPDX-License-Identifier: MIT
#include "toolkit/widgets/filefilter.h"

// Qt
#include <QStringList>

namespace {

QString qtPatterns(const QString &patterns)
{
    QStringList result;
    // Qt separates patterns by spaces, so "*.ess; *.*" becomes "*.ess *"; empty pieces vanish, and
    // a list of nothing else gives an empty string.
    for (const QString &part : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            result << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    return result.join(u' ');
}

} // namespace

QList<TFilterEntry> filterEntries(const QString &filter)
{
    QList<TFilterEntry> entries;
    if (filter.isEmpty())
        return entries;
    const QStringList parts = filter.split(u'|');
    // Steps over whole pairs: "A|*.a|B" splits into three parts and gives one entry, "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].simplified();
        entries.append({name, QStringLiteral("%1 (%2)").arg(name, qtPatterns(parts[i + 1]))});
    }
    return entries;
}
