#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/outputpath.h"
#include "cli/savegameload.h"
#include "core/bytepatcher.h"

// Qt
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

const QString writeSuccess = QStringLiteral("Write success");

// The patcher reports a failure only as "Write failed". Its two causes are told apart here:
// an address outside the image, which the patcher refuses, or a copy that could not be saved.
// The save's first step, creating the file beside its target, is repeated without touching the
// target to learn the system's reason.
QString writeFailureReason(const QString &addressText, qint32 address, qint32 imageSize,
                           const QString &outputPath)
{
    if (address >= imageSize)
        return QStringLiteral("the address %1 lies past the end of the savegame (%2 bytes)")
            .arg(addressText)
            .arg(imageSize);
    const QString nativePath = QDir::toNativeSeparators(outputPath);
    QSaveFile probe(outputPath);
    if (!probe.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot create %1: %2").arg(nativePath, probe.errorString());
    probe.cancelWriting();
    return QStringLiteral("the copy could not be saved as %1").arg(nativePath);
}

// Returns true when the copy was written.
bool fixSavegame(const QString &file, const TFixOptions &options, QTextStream &out)
{
    const QString outputPath =
        options.outputPath.isEmpty() ? defaultOutputPath(file) : options.outputPath;
    TCliFrontEnd frontEnd(file, outputPath, options.presetText);
    const TLoadOutcome outcome = loadSavegame(frontEnd);
    if (!outcome.located) {
        out << file << ": " << outcome.text << Qt::endl;
        return false;
    }
    if (!options.replaceExisting && QFileInfo::exists(outputPath)) {
        out << file << ": Skipped: " << QDir::toNativeSeparators(outputPath)
            << " already exists (use --force to replace it)" << Qt::endl;
        return false;
    }

    // The patcher empties the image, so what the reason needs is taken before.
    const qint32 imageSize = frontEnd.saveData().Size();
    FixMeButtonClick(frontEnd);
    const bool written = frontEnd.status() == writeSuccess;

    out << file << ": " << frontEnd.status();
    if (written)
        out << "; saved as " << QDir::toNativeSeparators(outputPath);
    else
        out << " ("
            << writeFailureReason(frontEnd.addressText(), frontEnd.address(), imageSize, outputPath)
            << ")";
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
