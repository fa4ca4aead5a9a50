// SPDX-License-Identifier: MIT
#include "cli/usage.h"

#include "cli/exitcode.h"
#include "cli/reportname.h"
#include "cli/reportstream.h"
#include "tandrel/version.h"

QString programName()
{
    return QStringLiteral("tandrel");
}

int usageError(TReportStream &err, const QString &message)
{
    return showUsageError(err, message, programName() + QStringLiteral(" --help"));
}

int showUsageError(TReportStream &err, const QString &message, const QString &helpCommand)
{
    // The message may quote an argument: shown escaped, as names are.
    err << programName() << ": " << reportName(message) << "\nTry '" << helpCommand << "'."
        << endLine;
    return ExitUsageError;
}

int showHelp(TReportStream &out, const QString &text)
{
    out << text;
    // Adds the final newline only where it is lacking, so the help ends its last line without an
    // empty one after it.
    if (!text.endsWith(QLatin1Char('\n')))
        out << '\n';
    // Sent without endLine, which would add a second newline.
    out << sendNow;
    return ExitSuccess;
}

int showVersion(TReportStream &out)
{
    out << programName() << ' ' << TANDREL_VERSION << '\n' << TANDREL_VERSION_NOTICE << sendNow;
    return ExitSuccess;
}

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Shows this help."));
}

QCommandLineOption versionOption()
{
    // Qt tells upper from lower case in option names, so v and V are both listed.
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
                              QStringLiteral("Shows the version."));
}

QString withUsageLine(const QString &helpText, const QString &usage)
{
    // The cut begins at the newline itself, which is kept: with usage "tandrel fix", "Usage: x"
    // and a following line "Options:" become "Usage: tandrel fix" and "Options:". A text without a
    // newline is replaced whole.
    const qsizetype lineEnd = helpText.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: ") + usage + (lineEnd < 0 ? QString() : helpText.mid(lineEnd));
}
