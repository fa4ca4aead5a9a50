#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/fixreport.h"
#include "cli/fixresult.h"
#include "cli/savegameload.h"
#include "toolkit/core/takenoutput.h"
#include "core/bytepatcher.h"
#include "core/displays.h"
#include "core/outputpath.h"

// Qt
#include <QFileInfo>
#include <QTextStream>
// C++
#include <optional>

namespace {

QString outputPathFor(const QString &file, const TFixOptions &options)
{
    if (options.inPlace)
        return file;
    return options.outputPath.isEmpty() ? defaultOutputPath(file) : options.outputPath;
}

// The outcome when the savegame's byte alone decides that nothing is written.
std::optional<TFixOutcome> verdictOutcome(qint32 byte, const TFixOptions &options)
{
    if (options.patchAll)
        return std::nullopt;
    switch (Displays::verdictOf(byte)) {
    case Displays::TVerdict::Stuck:
        return std::nullopt;
    case Displays::TVerdict::Working:
        return TFixOutcome::AlreadyWorking;
    case Displays::TVerdict::Unknown:
        break;
    }
    return TFixOutcome::UnknownByte;
}

// The outcome when the output path stops the write. In place, the savegame itself is replaced.
std::optional<TFixOutcome> outputOutcome(const QString &outputPath, const TFixOptions &options)
{
    if (options.inPlace)
        return std::nullopt;
    const QFileInfo output(outputPath);
    if (output.isDir())
        return TFixOutcome::OutputIsFolder;
    if (!options.replaceExisting && isOutputTaken(outputPath))
        return TFixOutcome::OutputExists;
    return std::nullopt;
}

TFixResult fixSavegame(const QString &file, const TFixOptions &options)
{
    TFixResult result;
    result.file = file;
    const QString outputPath = outputPathFor(file, options);
    TCliFrontEnd frontEnd(
        {.openPath = file, .savePath = outputPath, .presetText = options.presetText});
    const TSavegameLoad load = loadAndClassify(frontEnd);
    if (!load.located()) {
        result.outcome = load.isReadError() ? TFixOutcome::ReadError : TFixOutcome::NotLocated;
        result.loadText = load.text();
        return result;
    }
    if (const auto skipped = verdictOutcome(frontEnd.byteValue(), options)) {
        result.outcome = *skipped;
        result.byte = frontEnd.byteValue();
        return result;
    }
    result.output = outputPath;
    if (const auto skipped = outputOutcome(outputPath, options)) {
        result.outcome = *skipped;
        return result;
    }

    // In place the savegame itself is replaced, as a copy is with --force.
    frontEnd.setReplaceMode(options.replaceExisting || options.inPlace
                                ? TReplaceMode::ReplaceExisting
                                : TReplaceMode::KeepExisting);
    const TPatchOutcome patched = patchSavegame(frontEnd);
    // Taken while the copy was written: dropped as if it had been taken before.
    if (frontEnd.outputExisted()) {
        result.outcome = TFixOutcome::OutputExists;
        return result;
    }
    result.outcome =
        patched == TPatchOutcome::WriteSuccess ? TFixOutcome::Written : TFixOutcome::WriteFailed;
    result.writeError = frontEnd.writeError();
    result.fourBytes = frontEnd.fourBytes();
    result.fourBytesText = frontEnd.fourBytesText();
    result.floatText = frontEnd.floatText();
    return result;
}

} // namespace

int runFix(const QStringList &files, const TFixOptions &options, QTextStream &out, QTextStream &err)
{
    int status = ExitSuccess;
    for (const QString &file : files) {
        const TFixResult result = fixSavegame(file, options);
        reportFix(result, options.format, out, err);
        if (!result.succeeded())
            status = ExitFileFailed;
    }
    return status;
}
