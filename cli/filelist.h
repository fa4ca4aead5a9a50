// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
// C++
#include <optional>

class TCommandParser;
class TReportStream;

// One file a command is to read, or a folder that -r could not read.
struct TListedFile
{
    QString path;
    QString problem; // not empty: the folder at path could not be read, and why
};

// The options that say which files a command reads, which inspect and fix share: the FILEs,
// --files-from (names one a line, or NUL-separated with -0; "-" for standard input) and -r for
// the savegames under folders.
class TFileListOptions
{
public:
    // listsNames: the command has --list, whose names -0 ends with NUL too.
    explicit TFileListOptions(bool listsNames);

    // Adds the options to parser, which then takes no FILE when --files-from is given.
    void addTo(TCommandParser &parser) const;

    // After the parse: the FILEs followed by the names of --files-from, each folder among them
    // replaced by its savegames when -r is given. Returns the exit status when the run ends here:
    // a list that cannot be read, reported on err.
    std::optional<int> gather(const TCommandParser &parser, TReportStream &err);

    const QList<TListedFile> &files() const { return FFiles; }
    // Whether -0 was given: names are NUL-separated, in a list read and in a list written.
    bool nullSeparated() const { return FNullSeparated; }

private:
    void addPath(const QString &path, bool recursive);

    QCommandLineOption FFilesFrom;
    QCommandLineOption FNull;
    QCommandLineOption FRecursive;
    QList<TListedFile> FFiles;
    bool FNullSeparated = false;
};

// Splits a list of names read from a file: at each line end, or at each NUL when nullSeparated.
// Empty names are dropped (the end of the last line gives none). Each name keeps its exact bytes.
QStringList splitNameList(const QByteArray &list, bool nullSeparated);
