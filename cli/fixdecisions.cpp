// SPDX-License-Identifier: MIT
#include "cli/fixdecisions.h"

#include "core/displays.h"
#include "core/existingcopy.h"
#include "core/filesource.h"
#include "core/outputpath.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/linkrule.h"
#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"

QString outputPathFor(const QString &file, const TFixOptions &options)
{
    if (options.inPlace)
        return file;
    if (!options.outputFolder.isEmpty()) {
        // Only the name of the proposed path is kept: a/x.ess with the folder out gives
        // out/TNR_x.ess. A folder that already ends in a slash gets no second one.
        const QString name = ExtractFileName(defaultOutputPath(file));
        return options.outputFolder.endsWith(QLatin1Char('/')) ? options.outputFolder + name
                                                               : options.outputFolder + u'/' + name;
    }
    return options.outputPath.isEmpty() ? defaultOutputPath(file) : options.outputPath;
}

// Addresses count from 0, so in a file of 500 bytes the address 500 is already past the end. That
// test comes before patchAll, which lifts only the verdict on the byte.
std::optional<TFixOutcome> savegameOutcome(const TFixResult &located, const TFixOptions &options)
{
    // The displays then show a byte the savegame does not hold: there is nothing to patch.
    if (located.address >= located.size)
        return TFixOutcome::CutShort;
    if (options.patchAll)
        return std::nullopt;
    switch (Displays::verdictOf(located.byte)) {
    case Displays::TVerdict::Stuck:
        return std::nullopt;
    case Displays::TVerdict::Working:
        return TFixOutcome::AlreadyWorking;
    case Displays::TVerdict::Unknown:
        break;
    }
    return TFixOutcome::UnknownByte;
}

std::optional<TFixOutcome> outputOutcome(const TPlannedCopy &copy, TSavegameSource &savegame,
                                         const TFixOptions &options)
{
    if (options.inPlace || !isOutputTaken(copy.path))
        return std::nullopt;
    // Neither read nor written through: the save would refuse it, whatever it leads to.
    if (isDistrustedLink(copy.path))
        return TFixOutcome::UntrustedLink;
    if (isFolder(copy.path))
        return TFixOutcome::OutputIsFolder;
    // Comes before replaceExisting, so even with --force a copy that already holds the repair is
    // not written again.
    if (holdsRepair(copy.path, savegame, copy.address, copy.byte))
        return TFixOutcome::AlreadyRepaired;
    if (options.replaceExisting)
        return std::nullopt;
    // Only a regular file is said to differ; anything else that stands there is merely said to
    // exist.
    return isRegularFile(copy.path) ? TFixOutcome::OutputDiffers : TFixOutcome::OutputExists;
}

TFixOutcome takenOutputOutcome(const TPlannedCopy &copy, const QString &file)
{
    TFileSource savegame;
    try {
        savegame.load(file);
    } catch (const TError &) {
        // Without the savegame there is nothing to compare with, so what stands at the path cannot
        // count as the repair.
        return TFixOutcome::OutputExists;
    }
    return holdsRepair(copy.path, savegame, copy.address, copy.byte) ? TFixOutcome::AlreadyRepaired
                                                                     : TFixOutcome::OutputExists;
}

TReplaceMode replaceModeFor(const TFixOptions &options)
{
    // A name that leads elsewhere by now (the file swapped, a link pointed elsewhere) gets
    // nothing in place.
    if (options.inPlace)
        return TReplaceMode::ReplaceLoadedFile;
    // KeepExisting covers a file that turned up after outputOutcome looked: it stays, and
    // takenOutputOutcome then judges it.
    return options.replaceExisting ? TReplaceMode::ReplaceExisting : TReplaceMode::KeepExisting;
}
