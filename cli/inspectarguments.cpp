// SPDX-License-Identifier: MIT
#include "cli/inspectarguments.h"

TInspectArguments::TInspectArguments()
    : FParser(
          QStringLiteral("inspect"),
          QStringLiteral("Reports the located byte of each savegame.\n%1").arg(jsonNumbersNote())),
      FJson(jsonOption())
{
    FParser.addOptions({FJson});
}

std::optional<int> TInspectArguments::parse(const QStringList &arguments, TReportStream &out,
                                            TReportStream &err)
{
    return FParser.parse(arguments, out, err);
}

TReportFormat TInspectArguments::format() const
{
    return FParser.isSet(FJson) ? TReportFormat::Json : TReportFormat::Plain;
}
