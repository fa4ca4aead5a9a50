// SPDX-License-Identifier: MIT
#include "cli/usage.h"

#include "cli/exitcode.h"
#include "cli/reportname.h"
#include "tandrel/version.h"

// Qt
#include <QCoreApplication>
#include <QTextStream>

QString programName()
{
    return QCoreApplication::applicationName();
}

int usageError(QTextStream &err, const QString &message)
{
    return showUsageError(err, message, programName() + QStringLiteral(" --help"));
}

int showUsageError(QTextStream &err, const QString &message, const QString &helpCommand)
{
    // The message may quote an argument: shown escaped, as names are.
    err << programName() << ": " << reportName(message) << "\nTry '" << helpCommand << "'."
        << Qt::endl;
    return ExitUsageError;
}

int showHelp(QTextStream &out, const QString &text)
{
    out << text;
    if (!text.endsWith(QLatin1Char('\n')))
        out << '\n';
    out << Qt::flush;
    return ExitSuccess;
}

int showVersion(QTextStream &out)
{
    out << programName() << ' ' << QCoreApplication::applicationVersion() << '\n'
        << TANDREL_VERSION_NOTICE << Qt::flush;
    return ExitSuccess;
}

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Shows this help."));
}

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
                              QStringLiteral("Shows the version."));
}

QString withUsageLine(const QString &helpText, const QString &usage)
{
    const qsizetype lineEnd = helpText.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: ") + usage + (lineEnd < 0 ? QString() : helpText.mid(lineEnd));
}
