// SPDX-License-Identifier: MIT
#include "cli/fixarguments.h"

#include "cli/reportstream.h"
#include "cli/usage.h"
#include "core/displays.h"
#include "toolkit/core/hexconvert.h"
#include "toolkit/core/pathstatus.h"

// Qt
#include <QDir>

namespace {

// The preset as hePreset reads it: hexadecimal 00 to FF, leading zeros allowed.
bool isValidPreset(const QString &text)
{
    // Text that is not a number gives no value, and the range test turns away the rest: FF is 255
    // and passes, 100 is 256 and does not.
    const std::optional<qint32> value = hexToInt(text);
    return value && *value >= 0 && *value <= 255;
}

} // namespace

TFixArguments::TFixArguments()
    : FParser(QStringLiteral("fix"),
              QStringLiteral("Writes a repaired copy of each stuck savegame (byte 49 and higher).\n"
                             "A working savegame (byte 40 to 48) gets no copy and counts as done;\n"
                             "one with any other byte is skipped. --all patches them all. A copy\n"
                             "that already holds this repair counts as done; one that differs is\n"
                             "kept unless --force is given. A repaired copy (TNR_x.ess beside\n"
                             "x.ess) gets no copy of its own; name one with -o to repair it.\n"
                             "%1")
                  .arg(jsonNumbersNote())),
      FAll({QStringLiteral("a"), QStringLiteral("all")},
           QStringLiteral("Patches every located savegame, whatever its byte.")),
      FPreset({QStringLiteral("p"), QStringLiteral("preset")},
              QStringLiteral("The byte to write, hexadecimal 00 to FF (default %1).")
                  .arg(Displays::defaultPresetText()),
              QStringLiteral("HH"), Displays::defaultPresetText()),
      FOutput({QStringLiteral("o"), QStringLiteral("output")},
              QStringLiteral("Where to write the copy (one FILE only; default %1 and the name, "
                             "beside the savegame).")
                  .arg(QLatin1String(Displays::OutputPrefix)),
              QStringLiteral("PATH")),
      FOutputDir(QStringLiteral("output-dir"),
                 QStringLiteral("Writes each copy into the folder DIR, named %1 and the "
                                "savegame's name.")
                     .arg(QLatin1String(Displays::OutputPrefix)),
                 QStringLiteral("DIR")),
      FInPlace(QStringLiteral("in-place"),
               QStringLiteral("Repairs each savegame in place (not with --output or "
                              "--output-dir).")),
      FForce({QStringLiteral("f"), QStringLiteral("force")},
             QStringLiteral("Replaces an output file that exists and differs.")),
      FDryRun({QStringLiteral("n"), QStringLiteral("dry-run")},
              QStringLiteral("Decides and reports as fix would, but writes nothing.")),
      FJson(jsonOption()), FFileList(false)
{
    FParser.addOptions({FAll, FPreset, FOutput, FOutputDir, FInPlace, FForce, FDryRun, FJson});
    // FFileList was built with false because fix has no --list, so its help for -0 speaks only of
    // names read.
    FFileList.addTo(FParser);
}

// The steps depend on their order: gather needs the parsed options, and readOptions counts the
// gathered files to refuse --output for more than one.
std::optional<int> TFixArguments::parse(const QStringList &arguments, TReportStream &out,
                                        TReportStream &err)
{
    // The test asks whether a status is present, not whether it is zero, so a parse that ends the
    // run with ExitSuccess ends it here too.
    if (const auto ended = FParser.parse(arguments, out, err))
        return ended;
    if (const auto ended = FFileList.gather(FParser, err))
        return ended;
    return readOptions(err);
}

std::optional<int> TFixArguments::readOptions(TReportStream &err)
{
    // Without --preset this is the default given to FPreset, so the default passes through the
    // same check.
    FOptions.presetText = FParser.value(FPreset);
    if (!isValidPreset(FOptions.presetText))
        return FParser.usageError(err, QStringLiteral("--preset takes hexadecimal 00 to FF, not "
                                                      "'%1'.")
                                           .arg(FOptions.presetText));
    // Has to be set before readOutput, which reads it to find options that exclude each other.
    FOptions.inPlace = FParser.isSet(FInPlace);
    if (const auto ended = readOutput(err))
        return ended;
    FOptions.replaceExisting = FParser.isSet(FForce);
    FOptions.patchAll = FParser.isSet(FAll);
    FOptions.dryRun = FParser.isSet(FDryRun);
    FOptions.format = FParser.isSet(FJson) ? TReportFormat::Json : TReportFormat::Plain;
    // Comes last so that a refused command line gets no note, and because notePreset relies on the
    // preset being valid.
    notePreset(err);
    return std::nullopt;
}

// When this returns nothing, at most one of inPlace, outputFolder and outputPath is set.
// outputPathFor tests them in that order, so a second one would be silently ignored.
std::optional<int> TFixArguments::readOutput(TReportStream &err)
{
    const bool toFolder = FParser.isSet(FOutputDir);
    // Both pairings with --output-dir are refused here, which leaves only --in-place with --output
    // to test further down.
    if (toFolder && (FOptions.inPlace || FParser.isSet(FOutput)))
        return FParser.usageError(err, QStringLiteral("--output-dir excludes --output and "
                                                      "--in-place."));
    if (toFolder) {
        FOptions.outputFolder = FParser.value(FOutputDir);
        const QString shown = QDir::toNativeSeparators(FOptions.outputFolder);
        // Empty, missing and not a folder are tested in this order so that each gets its own
        // message; isFolder alone could not tell a missing path from a file.
        if (FOptions.outputFolder.isEmpty())
            return FParser.usageError(err, QStringLiteral("--output-dir needs a folder."));
        if (!pathExists(FOptions.outputFolder))
            return FParser.usageError(
                err, QStringLiteral("--output-dir %1: no such folder.").arg(shown));
        if (!isFolder(FOptions.outputFolder))
            return FParser.usageError(
                err, QStringLiteral("--output-dir %1 is not a folder.").arg(shown));
    }
    if (!FParser.isSet(FOutput))
        return std::nullopt;
    if (FOptions.inPlace)
        return FParser.usageError(err, QStringLiteral("--in-place and --output exclude each "
                                                      "other."));
    FOptions.outputPath = FParser.value(FOutput);
    if (FOptions.outputPath.isEmpty())
        return FParser.usageError(err, QStringLiteral("--output needs a path."));
    // The count is of gathered entries, not of arguments: -r with one folder that holds two
    // savegames gives 2 and is refused, as is the same name given twice.
    if (files().size() > 1)
        return FParser.usageError(err, QStringLiteral("--output takes only one FILE."));
    if (isFolder(FOptions.outputPath))
        return FParser.usageError(
            err, QStringLiteral("--output %1 is a folder; name the file to write, or use "
                                "--output-dir.")
                     .arg(QDir::toNativeSeparators(FOptions.outputPath)));
    return std::nullopt;
}

void TFixArguments::notePreset(TReportStream &err) const
{
    // Only this local text is put in upper case. For "a" the note says that it is read as 0A and
    // offers A0, while FOptions keeps the digit as typed.
    const QString text = FOptions.presetText.toUpper();
    // The window takes one digit too, but "4" is more likely a 40 cut short than a wish for 04.
    if (text.size() == 1)
        err << programName() << ": note: --preset " << FOptions.presetText << " is read as 0"
            << text << " (for " << text << "0, give --preset " << text << "0)" << endLine;
    const qint32 preset = Displays::hexValue(text, Displays::PresetRange);
    // Both notes can appear for one preset: 4 is read as 04, which also lies outside 40 to 48. The
    // padding to two digits makes it show as 04 here.
    if (Displays::verdictOf(preset) != Displays::TVerdict::Working)
        err << programName() << ": note: with the byte "
            << QStringLiteral("%1").arg(preset, 2, 16, QLatin1Char('0')).toUpper()
            << " the copy will not show the working animation (40 to 48)" << endLine;
}
