// SPDX-License-Identifier: MIT
#include "cli/commandline.h"

#include "cli/commandparser.h"
#include "cli/fixarguments.h"
#include "cli/fixcommand.h"
#include "cli/inspectarguments.h"
#include "cli/inspectcommand.h"
#include "cli/reportformat.h"
#include "cli/standardoutput.h"
#include "cli/usage.h"

// Qt
#include <QCommandLineOption>
#include <QCommandLineParser>
// C++
#include <optional>

namespace {

const QString inspectName = QStringLiteral("inspect");
const QString fixName = QStringLiteral("fix");
const QString helpName = QStringLiteral("help");

QString programHelpText(const QCommandLineParser &parser)
{
    return withUsageLine(parser.helpText(),
                         QStringLiteral("%1 COMMAND [options] FILE...").arg(programName()));
}

void describeProgram(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral(
            "Checks and repairs the animation byte of savegames.\n\n"
            "Commands:\n"
            "  inspect [-l | -q | --json] FILE...\n"
            "      Reports the located byte of each savegame, or which are stuck.\n"
            "  fix [-a] [-p HH] [-o PATH | --output-dir DIR | --in-place] [-f] [-n] [--json] "
            "FILE...\n"
            "      Writes a repaired copy of each stuck savegame.\n"
            "  help [COMMAND]\n"
            "      Shows this help, or the help of a command.\n\n"
            "inspect and fix also take -r (the savegames under folders) and\n"
            "--files-from LIST [-0] (names from LIST, - for standard input).\n"
            "'%1 help COMMAND' or '%1 COMMAND --help' describes a command's options.\n"
            "%2")
            .arg(programName(), jsonNumbersNote()));
}

// "help", "help COMMAND": the help texts as --help shows them.
int helpCommand(const QStringList &names, const QString &programHelp, TReportStream &out,
                TReportStream &err)
{
    if (names.size() > 1)
        return usageError(err, QStringLiteral("help takes one COMMAND at most."));
    QString name = names.value(0, helpName);
    if (name == QLatin1String("-h") || name == QLatin1String("--help"))
        name = helpName;
    if (name == inspectName)
        return showHelp(out, TInspectArguments().helpText());
    if (name == fixName)
        return showHelp(out, TFixArguments().helpText());
    if (name == helpName)
        return showHelp(out, programHelp);
    return usageError(err, QStringLiteral("Unknown command '%1'.").arg(name));
}

int inspectCommand(const QStringList &arguments, TReportStream &out, TReportStream &err)
{
    TInspectArguments inspect;
    if (const auto ended = inspect.parse(arguments, out, err))
        return *ended;
    return runInspect(inspect.files(), inspect.options(), out, err);
}

int fixCommand(const QStringList &arguments, TReportStream &out, TReportStream &err)
{
    TFixArguments fix;
    if (const auto ended = fix.parse(arguments, out, err))
        return *ended;
    surviveLostReader();
    return runFix(fix.files(), fix.options(), out, err);
}

// Where an option that the program does not take before the command belongs: "Option '--json'
// goes after the command: tandrel inspect --json ...". Empty when no command takes it.
QString misplacedOptionText(const QStringList &arguments)
{
    const TInspectArguments inspect;
    const TFixArguments fix;
    // The command typed after the option, or else the first that takes it.
    QString command;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == inspectName || argument == fixName) {
            command = argument;
            break;
        }
    }
    for (const QString &argument : arguments.mid(1)) {
        if (argument == command || argument == QLatin1String("--"))
            break;
        const bool byInspect = inspect.parser().knowsOption(argument);
        const bool byFix = fix.parser().knowsOption(argument);
        if (!byInspect && !byFix)
            continue;
        if (command.isEmpty() || (command == inspectName ? !byInspect : !byFix))
            command = byInspect ? inspectName : fixName;
        return QStringLiteral("Option '%1' goes after the command: %2 %3 %1 ...")
            .arg(argument, programName(), command);
    }
    return QString();
}

} // namespace

int runCommandLine(const QStringList &arguments, TReportStream &out, TReportStream &err)
{
    // Nearly every run names its command first, with no option before it: the parser of the
    // program's own options would find nothing to read, and making it and its help text cost a
    // short run tens of microseconds.
    if (arguments.size() > 1 && (arguments[1] == inspectName || arguments[1] == fixName)) {
        const QStringList commandArguments = QStringList{arguments.constFirst()} + arguments.mid(2);
        return arguments[1] == inspectName ? inspectCommand(commandArguments, out, err)
                                           : fixCommand(commandArguments, out, err);
    }

    // Only the options before the command are read here; the command parses the rest.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    describeProgram(parser);
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version = versionOption();
    parser.addOptions({help, version});
    if (!parser.parse(arguments)) {
        const QString misplaced = misplacedOptionText(arguments);
        return usageError(err, misplaced.isEmpty()
                                   ? parseErrorText(parser, {help, version}, arguments)
                                   : misplaced);
    }
    if (parser.isSet(version))
        return showVersion(out);
    if (parser.isSet(help))
        return showHelp(out, programHelpText(parser));
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(err, QStringLiteral("No command given."));

    // The command's own arguments: the program name, then all that follows the command.
    const QString &command = positional.constFirst();
    QStringList commandArguments{arguments.constFirst()};
    commandArguments += positional.mid(1);
    if (command == inspectName)
        return inspectCommand(commandArguments, out, err);
    if (command == fixName)
        return fixCommand(commandArguments, out, err);
    if (command == helpName)
        return helpCommand(positional.mid(1), programHelpText(parser), out, err);
    return usageError(err, QStringLiteral("Unknown command '%1'.").arg(command));
}
