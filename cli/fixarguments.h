// SPDX-License-Identifier: MIT
#pragma once

#include "cli/commandparser.h"
#include "cli/filelist.h"
#include "cli/fixcommand.h"

// Qt
#include <QCommandLineOption>
#include <QStringList>
// C++
#include <optional>

class TReportStream;

// The fix command's options, read and checked into TFixOptions.
class TFixArguments
{
public:
    TFixArguments();

    // As TCommandParser::parse, and refuses a preset out of range; --output with --in-place, with
    // more than one FILE or naming a folder; --output-dir with either or naming no folder. A
    // one-digit preset, and one that gives no working animation, are taken with a note on err.
    std::optional<int> parse(const QStringList &arguments, TReportStream &out, TReportStream &err);

    const QList<TListedFile> &files() const { return FFileList.files(); }
    const TFixOptions &options() const { return FOptions; }
    QString helpText() const { return FParser.helpText(); }
    const TCommandParser &parser() const { return FParser; }

private:
    std::optional<int> readOptions(TReportStream &err);
    std::optional<int> readOutput(TReportStream &err);
    void notePreset(TReportStream &err) const;

    TCommandParser FParser;
    QCommandLineOption FAll;
    QCommandLineOption FPreset;
    QCommandLineOption FOutput;
    QCommandLineOption FOutputDir;
    QCommandLineOption FInPlace;
    QCommandLineOption FForce;
    QCommandLineOption FDryRun;
    QCommandLineOption FJson;
    TFileListOptions FFileList;
    TFixOptions FOptions;
};
