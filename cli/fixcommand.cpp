// SPDX-License-Identifier: MIT
#include "cli/fixcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/filelist.h"
#include "cli/fixdecisions.h"
#include "cli/fixreport.h"
#include "cli/fixresult.h"
#include "cli/fixsummary.h"
#include "cli/outputfolder.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "core/bytepatcher.h"
#include "core/displays.h"
#include "core/filesource.h"
#include "core/outputpath.h"
#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"

// Qt
#include <QDir>
#include <QHash>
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

TFixResult unreadableResult(const TListedFile &file, const TFixOptions &options)
{
    TFixResult result;
    result.file = file.path;
    result.dryRun = options.dryRun;
    result.outcome = TFixOutcome::ReadError;
    result.loadProblem = file.problem;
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

// A path for comparing with others: absolute, without "." and "..". Links are not resolved: a
// name that reaches a file by another way counts as another name, as the window sees it.
QString comparablePath(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The savegame that file is the copy of, as it was named, when fix would make a copy of a copy:
// file is the copy the window proposes for another savegame named in this run, or its name is
// the prefix and the name of a file beside it.
QString originalOf(const QString &file, const QHash<QString, QString> &originalByCopy)
{
    if (const auto named = originalByCopy.constFind(comparablePath(file));
        named != originalByCopy.constEnd())
        return *named;
    const QString name = ExtractFileName(file);
    const QString prefix = QLatin1String(Displays::OutputPrefix);
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return QString();
    const QString beside = ExtractFilePath(file) + name.mid(prefix.size());
    return isRegularFile(beside) ? beside : QString();
}

// What is decided of each file before any is read: a repaired copy gets no copy of its own, and
// two savegames whose copies would have the same path get none, so that neither overwrites the
// other's. Empty where the file goes on to be loaded.
QList<TFixResult> decideByName(const QList<TListedFile> &files, const TFixOptions &options)
{
    QList<TFixResult> decided(files.size());
    // A copy given by name, or the savegame itself in place, is made on purpose.
    if (options.inPlace || !options.outputPath.isEmpty())
        return decided;
    QHash<QString, QString> originalByCopy;
    for (const TListedFile &file : files)
        originalByCopy.insert(comparablePath(defaultOutputPath(file.path)), file.path);
    QHash<QString, QList<qsizetype>> byOutput;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files[i].path;
        if (!files[i].problem.isEmpty())
            continue;
        if (const QString original = originalOf(file, originalByCopy);
            !original.isEmpty() && comparablePath(original) != comparablePath(file)) {
            decided[i].outcome = TFixOutcome::RepairedCopy;
            decided[i].other = original;
        } else if (!options.outputFolder.isEmpty() && isRegularFile(file)) {
            byOutput[comparablePath(outputPathFor(file, options))].append(i);
        }
    }
    for (const QList<qsizetype> &sharing : std::as_const(byOutput)) {
        for (const qsizetype i : sharing) {
            // The same savegame named twice is one savegame.
            for (const qsizetype j : sharing) {
                if (comparablePath(files[j].path) == comparablePath(files[i].path))
                    continue;
                decided[i].outcome = TFixOutcome::SameCopy;
                decided[i].other = files[j].path;
                decided[i].output = outputPathFor(files[i].path, options);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        decided[i].file = files[i].path;
        decided[i].dryRun = options.dryRun;
    }
    return decided;
}

bool isDecidedByName(const TFixResult &result)
{
    return result.outcome == TFixOutcome::RepairedCopy || result.outcome == TFixOutcome::SameCopy;
}

} // namespace

int runFix(const QList<TListedFile> &files, const TFixOptions &options, TReportStream &out,
           TReportStream &err)
{
    int status = ExitSuccess;
    TFixSummary summary;
    const auto report = [&](const TFixResult &result) {
        reportFix(result, options.format, out, err);
        summary.add(result);
        if (!result.succeeded())
            status = ExitFileFailed;
    };
    const QList<TFixResult> decided = decideByName(files, options);
    // Savegames that would share a copy are named before anything is written.
    for (const TFixResult &result : decided)
        if (result.outcome == TFixOutcome::SameCopy)
            report(result);
    // Each savegame is read in place through one buffer, never held whole.
    TFileSource source;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (decided[i].outcome == TFixOutcome::SameCopy)
            continue;
        if (isDecidedByName(decided[i]))
            report(decided[i]);
        else if (!files[i].problem.isEmpty())
            report(unreadableResult(files[i], options));
        else
            report(fixSavegame(files[i].path, options, source));
    }
    if (files.size() > 1 && isTerminal(err))
        err << summary.text(options.dryRun) << endLine;
    return status;
}
