#include "cli/commandline.h"

#include "cli/exitcode.h"
#include "cli/fixcommand.h"
#include "cli/inspectcommand.h"
#include "core/displays.h"
#include "toolkit/core/hexconvert.h"

// Qt
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
// C++
#include <optional>

namespace {

int usageError(QTextStream &err, const QString &message)
{
    err << QCoreApplication::applicationName() << ": " << message << "\nTry '"
        << QCoreApplication::applicationName() << " --help'." << Qt::endl;
    return ExitUsageError;
}

int showHelp(const QCommandLineParser &parser, QTextStream &out)
{
    out << parser.helpText() << Qt::flush;
    return ExitSuccess;
}

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Shows this help."));
}

// The parser of one command: its name as the first positional argument, then the files.
void addCommandArguments(QCommandLineParser &parser, const QString &command,
                         const QString &description)
{
    parser.setApplicationDescription(description);
    parser.addPositionalArgument(command, description, command);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A savegame. Put -- before names that begin "
                                                "with a dash."),
                                 QStringLiteral("FILE..."));
}

// Parses one command's arguments into files. Returns the exit status when the run ends here,
// for --help or a usage error; nothing when the command goes on.
std::optional<int> parseCommand(QCommandLineParser &parser, const QCommandLineOption &help,
                                const QStringList &arguments, const QString &command,
                                QTextStream &out, QTextStream &err, QStringList &files)
{
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(help))
        return showHelp(parser, out);
    files = parser.positionalArguments().mid(1);
    if (files.isEmpty())
        return usageError(err, QStringLiteral("%1 needs at least one FILE.").arg(command));
    return std::nullopt;
}

// The preset as hePreset reads it: hexadecimal 00 to FF, leading zeros allowed.
bool isValidPreset(const QString &text)
{
    const std::optional<qint32> value = hexToInt(text);
    return value && *value >= 0 && *value <= 255;
}

int inspectCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Writes one JSON object per line."));
    parser.addOptions({help, json});
    addCommandArguments(parser, QStringLiteral("inspect"),
                        QStringLiteral("Reports the located byte of each savegame."));
    QStringList files;
    if (const auto ended =
            parseCommand(parser, help, arguments, QStringLiteral("inspect"), out, err, files))
        return *ended;
    return runInspect(files, parser.isSet(json) ? TReportFormat::Json : TReportFormat::Plain, out);
}

int fixCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption preset(
        QStringLiteral("preset"),
        QStringLiteral("The byte to write, hexadecimal 00 to FF (default %1).")
            .arg(Displays::defaultPresetText()),
        QStringLiteral("HH"), Displays::defaultPresetText());
    const QCommandLineOption output(
        QStringLiteral("output"),
        QStringLiteral("Where to write the copy (one FILE only; default %1 and the name, "
                       "beside the savegame).")
            .arg(QLatin1String(Displays::OutputPrefix)),
        QStringLiteral("PATH"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replaces an output file that exists."));
    parser.addOptions({help, preset, output, force});
    addCommandArguments(parser, QStringLiteral("fix"),
                        QStringLiteral("Writes a repaired copy of each savegame."));
    QStringList files;
    if (const auto ended =
            parseCommand(parser, help, arguments, QStringLiteral("fix"), out, err, files))
        return *ended;
    TFixOptions options;
    options.presetText = parser.value(preset);
    if (!isValidPreset(options.presetText))
        return usageError(err, QStringLiteral("--preset takes hexadecimal 00 to FF, not '%1'.")
                                   .arg(options.presetText));
    if (parser.isSet(output)) {
        options.outputPath = parser.value(output);
        if (options.outputPath.isEmpty())
            return usageError(err, QStringLiteral("--output needs a path."));
        if (files.size() > 1)
            return usageError(err, QStringLiteral("--output takes only one FILE."));
    }
    options.replaceExisting = parser.isSet(force);
    return runFix(files, options, out);
}

} // namespace

int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Only the options before the command are read here; the command parses the rest.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setApplicationDescription(
        QStringLiteral("Checks and repairs the animation byte of savegames.\n\n"
                       "Commands:\n"
                       "  inspect [--json] FILE...\n"
                       "      Reports the located byte of each savegame.\n"
                       "  fix [--preset HH] [--output PATH] [--force] FILE...\n"
                       "      Writes a repaired copy of each savegame.\n\n"
                       "'%1 COMMAND --help' describes a command's options.")
            .arg(QCoreApplication::applicationName()));
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("inspect or fix."),
                                 QStringLiteral("COMMAND [options] FILE..."));
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return ExitSuccess;
    }
    if (parser.isSet(help))
        return showHelp(parser, out);
    if (parser.positionalArguments().isEmpty())
        return usageError(err, QStringLiteral("No command given."));

    const QString command = parser.positionalArguments().constFirst();
    if (command == QLatin1String("inspect"))
        return inspectCommand(arguments, out, err);
    if (command == QLatin1String("fix"))
        return fixCommand(arguments, out, err);
    return usageError(err, QStringLiteral("Unknown command '%1'.").arg(command));
}
