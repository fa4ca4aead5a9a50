// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
// C++
#include <optional>

class TReportStream;

// What a parser that failed says: an unknown option named as it was typed, with the nearest
// known one where one is close ("Unknown option '--jsn'; did you mean --json?"), or Qt's own text.
QString parseErrorText(const QCommandLineParser &parser, const QList<QCommandLineOption> &options,
                       const QStringList &arguments);

// The parser of one command: its own options, --help, --version and the files. The arguments
// it parses are the program name followed by what came after the command's name.
class TCommandParser
{
public:
    // The description opens the command's help, below its usage line.
    TCommandParser(QString command, const QString &description);

    void addOptions(const QList<QCommandLineOption> &options);
    // With option given, the command needs no FILE: the option names the files.
    void takeFilesFrom(const QCommandLineOption &option) { FFilesFrom = option.names(); }

    // Returns the exit status when the run ends here: the help or the version shown on out,
    // or a usage error reported on err. Returns nothing when the command goes on with files().
    std::optional<int> parse(const QStringList &arguments, TReportStream &out, TReportStream &err);

    const QStringList &files() const { return FFiles; }
    bool isSet(const QCommandLineOption &option) const { return FParser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return FParser.value(option); }
    QStringList values(const QCommandLineOption &option) const { return FParser.values(option); }

    // Whether argument, which begins with a dash, is one of this command's options.
    bool knowsOption(const QString &argument) const;

    // "Usage: tandrel COMMAND [options] FILE...", the description, the options and FILE.
    QString helpText() const;

    // Reports a wrong command line on err, with the hint to this command's help. Returns
    // ExitUsageError.
    int usageError(TReportStream &err, const QString &message) const;

private:
    QString parseErrorText(const QStringList &arguments) const;

    QString FCommand;
    QCommandLineParser FParser;
    QCommandLineOption FHelp;
    QCommandLineOption FVersion;
    QList<QCommandLineOption> FOptions;
    QStringList FFiles;
    QStringList FFilesFrom;
};
