// SPDX-License-Identifier: MIT
#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/fixreport.h"
#include "cli/fixresult.h"
#include "cli/fixsummary.h"
#include "cli/outputfolder.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "core/bytepatcher.h"
#include "core/displays.h"
#include "core/existingcopy.h"
#include "core/filesource.h"
#include "core/outputpath.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/linkrule.h"
#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"
#include "toolkit/core/takenoutput.h"

// Qt
// C++
#include <optional>

namespace {

QString outputPathFor(const QString &file, const TFixOptions &options)
{
    if (options.inPlace)
        return file;
    if (!options.outputFolder.isEmpty()) {
        const QString name = ExtractFileName(defaultOutputPath(file));
        return options.outputFolder.endsWith(QLatin1Char('/')) ? options.outputFolder + name
                                                               : options.outputFolder + u'/' + name;
    }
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

// The outcome when what stands at the output path decides. In place, the savegame itself is
// replaced.
std::optional<TFixOutcome> outputOutcome(const QString &outputPath, TCliFrontEnd &frontEnd,
                                         TSavegameSource &savegame, const TFixOptions &options)
{
    if (options.inPlace || !isOutputTaken(outputPath))
        return std::nullopt;
    // Neither read nor written through: the save would refuse it, whatever it leads to.
    if (isDistrustedLink(outputPath))
        return TFixOutcome::UntrustedLink;
    if (isFolder(outputPath))
        return TFixOutcome::OutputIsFolder;
    if (holdsRepair(outputPath, savegame, frontEnd.address(), quint8(frontEnd.preset())))
        return TFixOutcome::AlreadyRepaired;
    if (options.replaceExisting)
        return std::nullopt;
    return isRegularFile(outputPath) ? TFixOutcome::OutputDiffers : TFixOutcome::OutputExists;
}

// Whether the copy that took the output's name while this run wrote its own holds exactly this
// repair. The savegame is read afresh: the save let go of it once the copy was read.
bool takenByThisRepair(const QString &file, const QString &outputPath, TCliFrontEnd &frontEnd)
{
    TFileSource savegame;
    try {
        savegame.load(file);
    } catch (const TError &) {
        return false;
    }
    return holdsRepair(outputPath, savegame, frontEnd.address(), quint8(frontEnd.preset()));
}

TFixResult fixSavegame(const QString &file, const TFixOptions &options, TFileSource &source)
{
    TFixResult result;
    result.file = file;
    result.dryRun = options.dryRun;
    const QString outputPath = outputPathFor(file, options);
    TCliFrontEnd frontEnd(
        {.openPath = file, .savePath = outputPath, .presetText = options.presetText});
    const TSavegameLoad load = loadAndClassify(frontEnd, source);
    if (!load.located()) {
        result.outcome = load.isReadError() ? TFixOutcome::ReadError : TFixOutcome::NotLocated;
        result.loadText = load.text();
        result.loadProblem = load.readProblem;
        return result;
    }
    result.address = frontEnd.address();
    result.size = frontEnd.saveSize();
    result.byte = frontEnd.byteValue();
    if (isCutShort(frontEnd)) {
        result.outcome = TFixOutcome::CutShort;
        return result;
    }
    if (const auto skipped = verdictOutcome(frontEnd.byteValue(), options)) {
        result.outcome = *skipped;
        return result;
    }
    result.output = outputPath;
    if (const auto decided = outputOutcome(outputPath, frontEnd, source, options)) {
        result.outcome = *decided;
        return result;
    }
    result.byte = frontEnd.preset();
    if (const QString problem = outputFolderProblem(outputPath); !problem.isEmpty()) {
        result.outcome = TFixOutcome::WriteFailed;
        result.writeError = problem;
        return result;
    }
    if (options.dryRun) {
        result.outcome = TFixOutcome::Written;
        return result;
    }

    // In place only the very file that was loaded is replaced: a name that leads elsewhere by
    // now (the file swapped, a link pointed elsewhere) gets nothing.
    if (options.inPlace)
        frontEnd.setReplaceMode(TReplaceMode::ReplaceLoadedFile);
    else
        frontEnd.setReplaceMode(options.replaceExisting ? TReplaceMode::ReplaceExisting
                                                        : TReplaceMode::KeepExisting);
    // The copy comes from the file, read again through the source's buffer; a savegame that
    // changed since it was located fails the write.
    const TPatchOutcome patched = patchSavegame(frontEnd, source);
    // Taken while the copy was written: dropped as if it had been taken before, unless what came
    // there is this very repair, as when several runs repair the same savegame at once.
    if (frontEnd.outputExisted()) {
        result.outcome = takenByThisRepair(file, outputPath, frontEnd)
                             ? TFixOutcome::AlreadyRepaired
                             : TFixOutcome::OutputExists;
        return result;
    }
    result.outcome =
        patched == TPatchOutcome::WriteSuccess ? TFixOutcome::Written : TFixOutcome::WriteFailed;
    result.writeError = frontEnd.writeError();
    result.notKept = frontEnd.notKept();
    result.fourBytes = frontEnd.fourBytes();
    result.fourBytesText = frontEnd.fourBytesText();
    result.floatText = frontEnd.floatText();
    return result;
}

} // namespace

int runFix(const QStringList &files, const TFixOptions &options, TReportStream &out,
           TReportStream &err)
{
    int status = ExitSuccess;
    TFixSummary summary;
    // Each savegame is read in place through one buffer, never held whole.
    TFileSource source;
    for (const QString &file : files) {
        const TFixResult result = fixSavegame(file, options, source);
        reportFix(result, options.format, out, err);
        summary.add(result);
        if (!result.succeeded())
            status = ExitFileFailed;
    }
    if (files.size() > 1 && isTerminal(err))
        err << summary.text(options.dryRun) << endLine;
    return status;
}
