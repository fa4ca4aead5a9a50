// SPDX-License-Identifier: MIT
#pragma once

#include "cli/commandparser.h"
#include "cli/filelist.h"
#include "cli/inspectcommand.h"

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

    // As TCommandParser::parse, then gathers the files; refuses --list, --quiet and --json
    // together.
    std::optional<int> parse(const QStringList &arguments, TReportStream &out, TReportStream &err);

    const QList<TListedFile> &files() const { return FFileList.files(); }
    const TInspectOptions &options() const { return FOptions; }
    QString helpText() const { return FParser.helpText(); }
    const TCommandParser &parser() const { return FParser; }

private:
    TCommandParser FParser;
    QCommandLineOption FList;
    QCommandLineOption FQuiet;
    QCommandLineOption FJson;
    TFileListOptions FFileList;
    TInspectOptions FOptions;
};
