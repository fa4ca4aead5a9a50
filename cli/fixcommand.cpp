#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/savegameload.h"
#include "core/bytepatcher.h"
#include "core/outputpath.h"

// Qt
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString writeSuccess = QStringLiteral("Write success");

// Returns true when the copy was written.
bool fixSavegame(const QString &file, const TFixOptions &options, QTextStream &out)
{
    const QString outputPath =
        options.outputPath.isEmpty() ? defaultOutputPath(file) : options.outputPath;
    TCliFrontEnd frontEnd(file, outputPath, options.presetText);
    const TLoadOutcome outcome = loadAndClassify(frontEnd);
    if (!outcome.located) {
        out << file << ": " << outcome.text << Qt::endl;
        return false;
    }
    if (!options.replaceExisting && QFileInfo::exists(outputPath)) {
        out << file << ": Skipped: " << QDir::toNativeSeparators(outputPath)
            << " already exists (use --force to replace it)" << Qt::endl;
        return false;
    }

    patchSavegame(frontEnd);
    const bool written = frontEnd.status() == writeSuccess;

    out << file << ": " << frontEnd.status();
    if (written)
        out << "; saved as " << QDir::toNativeSeparators(outputPath);
    else
        out << " (" << frontEnd.writeError() << ")";
    out << "; four bytes " << frontEnd.fourBytesText() << "; float " << frontEnd.floatText()
        << Qt::endl;
    return written;
}

} // namespace

int runFix(const QStringList &files, const TFixOptions &options, QTextStream &out)
{
    int status = ExitSuccess;
    for (const QString &file : files) {
        if (!fixSavegame(file, options, out))
            status = ExitFileFailed;
    }
    return status;
}
