// SPDX-License-Identifier: MIT
#include "cli/commandparser.h"

#include "cli/usage.h"
#include "toolkit/core/pathstatus.h"

// C++
#include <algorithm>
#include <utility>

namespace {

// Parses one command's arguments with Qt's parser and words each failure after what was typed. The
// options go both into that parser and into FOptions, because the helpers that explain an error
// search the list. On a failed parse, a dashed argument that looks like a file name is reported
// first; otherwise the unknown option is quoted with the nearest long name, or Qt's own text is
// used. Help and version are answered before files are asked for, so files() is filled only by a
// parse that gets past them.
const QString doubleDash = QStringLiteral("--");

bool namesAnOption(const QList<QCommandLineOption> &options, const QString &name)
{
    return std::any_of(options.cbegin(), options.cend(), [&name](const QCommandLineOption &option) {
        return option.names().contains(name);
    });
}

// An option takes a value exactly when it was declared with a value name, which is how Qt tells
// the two kinds apart.
bool takesValue(const QList<QCommandLineOption> &options, const QString &name)
{
    return std::any_of(options.cbegin(), options.cend(), [&name](const QCommandLineOption &option) {
        return option.names().contains(name) && !option.valueName().isEmpty();
    });
}

// Whether an argument that begins with a dash is one of the options: a long option with or
// without "=value", or a group of short ones.
bool isKnownOption(const QList<QCommandLineOption> &options, const QString &argument)
{
    if (argument.startsWith(doubleDash))
        return namesAnOption(options, argument.mid(2).section(QLatin1Char('='), 0, 0));
    // Each letter of a group must be an option. A lone "-" would pass, as all_of holds for an
    // empty range, so both callers rule it out first.
    const QString letters = argument.mid(1);
    return std::all_of(letters.cbegin(), letters.cend(), [&options](QChar letter) {
        return namesAnOption(options, QString(letter));
    });
}

// No option's name holds a dot or a slash; an argument that does, or that names an existing
// file, was meant as a file.
bool looksLikeFileName(const QString &argument)
{
    return argument.contains(QLatin1Char('.')) || argument.contains(QLatin1Char('/')) ||
           pathExists(argument);
}

// The first argument before "--" that Qt takes for an unknown option but that looks like a file
// name; empty when there is none.
QString dashedFileName(const QList<QCommandLineOption> &options, const QStringList &arguments)
{
    // Starts at 1 because the first argument is the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == doubleDash)
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
            continue;
        if (isKnownOption(options, argument)) {
            // A long option without "=" takes the next argument as its value. Without this skip, a
            // value such as "-old.d" would be reported as a file name.
            if (argument.startsWith(doubleDash) && !argument.contains(QLatin1Char('=')) &&
                takesValue(options, argument.mid(2)))
                ++i; // its value, whatever it looks like
            continue;
        }
        if (looksLikeFileName(argument))
            return argument;
    }
    return QString();
}

// How many letters must be inserted, dropped or changed to make one word the other.
qsizetype editDistance(const QString &from, const QString &to)
{
    // Row by row: previous[j] is the distance between the letters of from handled so far and the
    // first j letters of to. Before any letter is handled, that is j insertions. Two rows are
    // enough; "jsn" to "json" ends at 1.
    QList<qsizetype> previous(to.size() + 1);
    for (qsizetype j = 0; j <= to.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= from.size(); ++i) {
        QList<qsizetype> current(to.size() + 1);
        current[0] = i;
        for (qsizetype j = 1; j <= to.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1)});
        previous = current;
    }
    return previous[to.size()];
}

// The unknown option as it was typed: "--name" for a long one, "-n" for a letter.
QString typedOption(const QString &name, const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != doubleDash; ++i) {
        const QString &argument = arguments.at(i);
        // Compares the whole name, alone or up to "=", so "--js" is not taken for "--json". A
        // single letter typed with two dashes keeps both.
        if (argument == doubleDash + name || argument.startsWith(doubleDash + name + u'='))
            return doubleDash + name;
    }
    return (name.size() == 1 ? QStringLiteral("-") : doubleDash) + name;
}

// The long option nearest to a mistyped one, when it is near enough to be meant.
QString nearestOption(const QList<QCommandLineOption> &options, const QString &name)
{
    QString nearest;
    // Allows one edit per three letters, but at least 1 and at most 2: "jsn" may be off by 1, a
    // name of six letters or more by 2.
    qsizetype best = std::max<qsizetype>(1, std::min<qsizetype>(2, name.size() / 3));
    for (const QCommandLineOption &option : options)
        for (const QString &known : option.names()) {
            // One-letter names are left out: any would be within one edit of many two-letter
            // words, and the result is written with two dashes.
            if (known.size() < 2)
                continue;
            const qsizetype distance = editDistance(name, known);
            // The first candidate may lie right at the limit; a later one must be strictly nearer,
            // so on a tie the option added first wins.
            if (distance <= best && (nearest.isEmpty() || distance < best)) {
                nearest = doubleDash + known;
                best = distance;
            }
        }
    return nearest;
}

} // namespace

QString parseErrorText(const QCommandLineParser &parser, const QList<QCommandLineOption> &options,
                       const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    // The parse failed for another reason, such as a missing value, which Qt's text describes.
    if (unknown.isEmpty())
        return parser.errorText();
    const QString &name = unknown.constFirst();
    QString text = QStringLiteral("Unknown option '%1'").arg(typedOption(name, arguments));
    const QString nearest = name.size() > 1 ? nearestOption(options, name) : QString();
    return nearest.isEmpty() ? text + QLatin1Char('.')
                             : text + QStringLiteral("; did you mean %1?").arg(nearest);
}

TCommandParser::TCommandParser(QString command, const QString &description)
    : FCommand(std::move(command)), FHelp(helpOption()), FVersion(versionOption())
{
    FParser.setApplicationDescription(description);
    FParser.addPositionalArgument(QStringLiteral("FILE"),
                                  QStringLiteral("A savegame. Put -- before names that begin "
                                                 "with a dash."),
                                  QStringLiteral("FILE..."));
    // Added through addOptions() so that help and version are also in FOptions, where they can be
    // recognised and suggested.
    addOptions({FHelp, FVersion});
}

void TCommandParser::addOptions(const QList<QCommandLineOption> &options)
{
    FParser.addOptions(options);
    FOptions.append(options);
}

std::optional<int> TCommandParser::parse(const QStringList &arguments, TReportStream &out,
                                         TReportStream &err)
{
    // Qt's parse() only reports failure, whereas its process() would end the program itself. An
    // error wins over --help on the same line.
    if (!FParser.parse(arguments))
        return usageError(err, parseErrorText(arguments));
    if (FParser.isSet(FHelp))
        return showHelp(out, helpText());
    if (FParser.isSet(FVersion))
        return showVersion(out);
    FFiles = FParser.positionalArguments();
    // FFilesFrom is empty unless takeFilesFrom() was called. Any one of an option's names will do
    // for isSet(), but the message puts "--" before the last, so the long name must be listed
    // last.
    if (FFiles.isEmpty() && (FFilesFrom.isEmpty() || !FParser.isSet(FFilesFrom.constFirst())))
        return usageError(err, FFilesFrom.isEmpty()
                                   ? QStringLiteral("%1 needs at least one FILE.").arg(FCommand)
                                   : QStringLiteral("%1 needs at least one FILE, or --%2.")
                                         .arg(FCommand, FFilesFrom.constLast()));
    return std::nullopt;
}

// Reads only FOptions, so it can be asked without a parse() before it.
bool TCommandParser::knowsOption(const QString &argument) const
{
    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1 &&
           isKnownOption(FOptions, argument);
}

QString TCommandParser::helpText() const
{
    return withUsageLine(FParser.helpText(),
                         QStringLiteral("%1 %2 [options] FILE...").arg(programName(), FCommand));
}

int TCommandParser::usageError(TReportStream &err, const QString &message) const
{
    return showUsageError(err, message,
                          QStringLiteral("%1 %2 --help").arg(programName(), FCommand));
}

QString TCommandParser::parseErrorText(const QStringList &arguments) const
{
    const QString fileName =
        FParser.unknownOptionNames().isEmpty() ? QString() : dashedFileName(FOptions, arguments);
    // The "::" is needed: inside the class the plain name finds only the member with one
    // parameter.
    if (fileName.isEmpty())
        return ::parseErrorText(FParser, FOptions, arguments);
    return QStringLiteral("Unknown option '%1': to name a file that begins with a dash, "
                          "put -- before it.")
        .arg(fileName);
}
