// SPDX-License-Identifier: MIT
#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/fixdecisions.h"
#include "cli/fixreport.h"
#include "cli/fixresult.h"
#include "cli/fixsummary.h"
#include "cli/outputfolder.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "core/bytepatcher.h"
#include "core/filesource.h"

// C++
#include <utility>

namespace {

TFixResult finished(TFixResult result, TFixOutcome outcome)
{
    result.outcome = outcome;
    return result;
}

TFixResult notLocated(TFixResult result, const TSavegameLoad &load)
{
    result.outcome = load.isReadError() ? TFixOutcome::ReadError : TFixOutcome::NotLocated;
    result.loadText = load.text();
    result.loadProblem = load.readProblem;
    return result;
}

// Writes the copy, read again from the file through the source's buffer: a savegame that
// changed since it was located fails the write.
TFixResult written(TFixResult result, TCliFrontEnd &frontEnd, TFileSource &source,
                   const TPlannedCopy &copy, const TFixOptions &options)
{
    frontEnd.setReplaceMode(replaceModeFor(options));
    const TPatchOutcome patched = patchSavegame(frontEnd, source);
    if (frontEnd.outputExisted()) {
        const TFixOutcome outcome = takenOutputOutcome(copy, result.file);
        return finished(std::move(result), outcome);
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

TFixResult fixSavegame(const QString &file, const TFixOptions &options, TFileSource &source)
{
    TFixResult result;
    result.file = file;
    result.dryRun = options.dryRun;
    const QString outputPath = outputPathFor(file, options);
    TCliFrontEnd frontEnd(
        {.openPath = file, .savePath = outputPath, .presetText = options.presetText});
    const TSavegameLoad load = loadAndClassify(frontEnd, source);
    if (!load.located())
        return notLocated(std::move(result), load);
    result.address = frontEnd.address();
    result.size = frontEnd.saveSize();
    result.byte = frontEnd.byteValue();
    if (const auto skipped = savegameOutcome(result, options))
        return finished(std::move(result), *skipped);

    result.output = outputPath;
    const TPlannedCopy copy{outputPath, frontEnd.address(), quint8(frontEnd.preset())};
    if (const auto decided = outputOutcome(copy, source, options))
        return finished(std::move(result), *decided);
    result.byte = frontEnd.preset();
    if (QString problem = outputFolderProblem(outputPath); !problem.isEmpty()) {
        result.writeError = std::move(problem);
        return finished(std::move(result), TFixOutcome::WriteFailed);
    }
    if (options.dryRun)
        return finished(std::move(result), TFixOutcome::Written);
    return written(std::move(result), frontEnd, source, copy, options);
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
