/*
 * Tells whether an output path is occupied and words the notice for skipping it.
 */
#include "cli/takenoutput.h"

// Qt
#include <QDir>
#include <QFileInfo>

bool isOutputTaken(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link, so a dangling one is found only by isSymLink().
    return info.exists() || info.isSymLink();
}

QString skippedReport(const QString &outputPath)
{
    return QStringLiteral("Skipped: %1 already exists (use --force to replace it)")
        .arg(QDir::toNativeSeparators(outputPath));
}
