// SPDX-License-Identifier: MIT
#include "cli/inspectarguments.h"

TInspectArguments::TInspectArguments()
    : FParser(QStringLiteral("inspect"),
              QStringLiteral("Reports the located byte of each savegame. With --list or --quiet,\n"
                             "the exit status says whether a savegame is stuck: 0 when at least\n"
                             "one is, 1 when none is.\n%1")
                  .arg(jsonNumbersNote())),
      FList({QStringLiteral("l"), QStringLiteral("list")},
            QStringLiteral("Writes only the names of the stuck savegames, one a line.")),
      FQuiet({QStringLiteral("q"), QStringLiteral("quiet")},
             QStringLiteral("Writes nothing; stops at the first stuck savegame.")),
      FJson(jsonOption()), FFileList(true)
{
    FParser.addOptions({FList, FQuiet, FJson});
    FFileList.addTo(FParser);
}

std::optional<int> TInspectArguments::parse(const QStringList &arguments, TReportStream &out,
                                            TReportStream &err)
{
    if (const auto ended = FParser.parse(arguments, out, err))
        return ended;
    if (int(FParser.isSet(FList)) + int(FParser.isSet(FQuiet)) + int(FParser.isSet(FJson)) > 1)
        return FParser.usageError(err, QStringLiteral("--list, --quiet and --json exclude each "
                                                      "other."));
    if (const auto ended = FFileList.gather(FParser, err))
        return ended;
    FOptions.format = FParser.isSet(FJson) ? TReportFormat::Json : TReportFormat::Plain;
    if (FParser.isSet(FList))
        FOptions.mode = TInspectMode::ListStuck;
    else if (FParser.isSet(FQuiet))
        FOptions.mode = TInspectMode::AnyStuck;
    FOptions.nullSeparated = FFileList.nullSeparated();
    return std::nullopt;
}
