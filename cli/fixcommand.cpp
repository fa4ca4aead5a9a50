#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/savegameload.h"
#include "cli/takenoutput.h"
#include "core/bytepatcher.h"
#include "core/outputpath.h"

// Qt
#include <QDir>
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
    if (!options.replaceExisting && isOutputTaken(outputPath)) {
        out << file << ": " << skippedReport(outputPath) << Qt::endl;
        return false;
    }

    frontEnd.setReplaceMode(options.replaceExisting ? TReplaceMode::ReplaceExisting
                                                    : TReplaceMode::KeepExisting);
    patchSavegame(frontEnd);
    // Taken while the copy was written: dropped as if it had been taken before.
    if (frontEnd.outputExisted()) {
        out << file << ": " << skippedReport(outputPath) << Qt::endl;
        return false;
    }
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
