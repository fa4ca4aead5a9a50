#include "cli/fixarguments.h"

#include "cli/usage.h"
#include "core/displays.h"
#include "toolkit/core/hexconvert.h"

// Qt
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The preset as hePreset reads it: hexadecimal 00 to FF, leading zeros allowed.
bool isValidPreset(const QString &text)
{
    const std::optional<qint32> value = hexToInt(text);
    return value && *value >= 0 && *value <= 255;
}

} // namespace

TFixArguments::TFixArguments()
    : FParser(QStringLiteral("fix"),
              QStringLiteral("Writes a repaired copy of each stuck savegame (byte 49 and higher).\n"
                             "A working savegame (byte 40 to 48) gets no copy and counts as done;\n"
                             "one with any other byte is skipped. --all patches them all.")),
      FAll(QStringLiteral("all"),
           QStringLiteral("Patches every located savegame, whatever its byte.")),
      FPreset(QStringLiteral("preset"),
              QStringLiteral("The byte to write, hexadecimal 00 to FF (default %1).")
                  .arg(Displays::defaultPresetText()),
              QStringLiteral("HH"), Displays::defaultPresetText()),
      FOutput(QStringLiteral("output"),
              QStringLiteral("Where to write the copy (one FILE only; default %1 and the name, "
                             "beside the savegame).")
                  .arg(QLatin1String(Displays::OutputPrefix)),
              QStringLiteral("PATH")),
      FInPlace(QStringLiteral("in-place"),
               QStringLiteral("Repairs each savegame in place (not with --output).")),
      FForce(QStringLiteral("force"), QStringLiteral("Replaces an output file that exists.")),
      FJson(jsonOption())
{
    FParser.addOptions({FAll, FPreset, FOutput, FInPlace, FForce, FJson});
}

std::optional<int> TFixArguments::parse(const QStringList &arguments, QTextStream &out,
                                        QTextStream &err)
{
    if (const auto ended = FParser.parse(arguments, out, err))
        return ended;
    return readOptions(err);
}

std::optional<int> TFixArguments::readOptions(QTextStream &err)
{
    FOptions.presetText = FParser.value(FPreset);
    if (!isValidPreset(FOptions.presetText))
        return usageError(err, QStringLiteral("--preset takes hexadecimal 00 to FF, not '%1'.")
                                   .arg(FOptions.presetText));
    FOptions.inPlace = FParser.isSet(FInPlace);
    if (FParser.isSet(FOutput)) {
        if (FOptions.inPlace)
            return usageError(err, QStringLiteral("--in-place and --output exclude each other."));
        FOptions.outputPath = FParser.value(FOutput);
        if (FOptions.outputPath.isEmpty())
            return usageError(err, QStringLiteral("--output needs a path."));
        if (files().size() > 1)
            return usageError(err, QStringLiteral("--output takes only one FILE."));
        if (QFileInfo(FOptions.outputPath).isDir())
            return usageError(err, QStringLiteral("--output %1 is a folder; name the file to "
                                                  "write.")
                                       .arg(QDir::toNativeSeparators(FOptions.outputPath)));
    }
    FOptions.replaceExisting = FParser.isSet(FForce);
    FOptions.patchAll = FParser.isSet(FAll);
    FOptions.format = FParser.isSet(FJson) ? TReportFormat::Json : TReportFormat::Plain;

    // The window takes one digit too, but "4" is more likely a 40 cut short than a wish for 04.
    if (FOptions.presetText.size() == 1)
        err << programName() << ": note: --preset " << FOptions.presetText << " is read as 0"
            << FOptions.presetText.toUpper() << " (for " << FOptions.presetText.toUpper()
            << "0, give --preset " << FOptions.presetText.toUpper() << "0)" << Qt::endl;
    return std::nullopt;
}
