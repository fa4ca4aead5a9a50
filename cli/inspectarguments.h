// SPDX-License-Identifier: MIT
#pragma once

#include "cli/commandparser.h"
#include "cli/reportformat.h"

// Qt
#include <QCommandLineOption>
#include <QStringList>
// C++
#include <optional>

class TReportStream;

// The inspect command's options.
class TInspectArguments
{
public:
    TInspectArguments();

    // As TCommandParser::parse.
    std::optional<int> parse(const QStringList &arguments, TReportStream &out, TReportStream &err);

    const QStringList &files() const { return FParser.files(); }
    TReportFormat format() const;
    QString helpText() const { return FParser.helpText(); }

private:
    TCommandParser FParser;
    QCommandLineOption FJson;
};
