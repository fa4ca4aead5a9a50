// SPDX-License-Identifier: MIT
#include "tests/cli/tandrelrun.h"

// Qt
#include <QProcessEnvironment>
#include <QRegularExpression>

// Runs the built program as a child process and gathers its exit code and output. The run
// functions make a QProcess, set it up with prepareTandrel() and pass it to finishTandrel(), which
// starts it, feeds it, waits and reads; the setup has to come first, since it takes effect at the
// start. TTandrelAsUser settles the user and the program copy when it is made, and its run()
// leaves the results in the caller's process.
QStringList TTandrelRun::outLines() const
{
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TTandrelRun::errLines() const
{
    return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void prepareTandrel(QProcess &process, const QString &workingDirectory, const QString &locale)
{
    // The rest of the environment is kept; LC_ALL outranks LANG and the other LC_ variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
}

TTandrelRun finishTandrel(QProcess &process, const QStringList &arguments, const QByteArray *input)
{
    process.start(QStringLiteral(TANDREL_EXECUTABLE), arguments);
    if (input) {
        process.write(*input);
        // Without this a program that reads its input to the end would wait for more until the
        // time is up.
        process.closeWriteChannel();
    }

    TTandrelRun finished;
    // A failed start, a crash or a run of over a minute leaves the exit code at -1 and the texts
    // empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.exitCode = process.exitCode();
    finished.rawOut = process.readAllStandardOutput();
    finished.out = QString::fromUtf8(finished.rawOut);
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

TTandrelRun runTandrel(const QStringList &arguments, const QString &workingDirectory,
                       const QString &locale)
{
    QProcess process;
    prepareTandrel(process, workingDirectory, locale);
    return finishTandrel(process, arguments);
}

TTandrelRun runTandrelWithInput(const QStringList &arguments, const QString &workingDirectory,
                                const QByteArray &input)
{
    QProcess process;
    prepareTandrel(process, workingDirectory, QStringLiteral("C"));
    return finishTandrel(process, arguments, &input);
}

TTandrelRun runTandrelIntoOnePipe(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    prepareTandrel(process, workingDirectory, QStringLiteral("C"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    return finishTandrel(process, arguments);
}

QStringList optionsOfHelp(const QStringList &arguments)
{
    // Takes "-p, --preset" from the line "  -p, --preset <HH>"; the split below makes two options
    // of it.
    static const QRegularExpression line(QStringLiteral(R"(^  ((?:-\w, )*--[a-z-]+))"),
                                         QRegularExpression::MultilineOption);
    QStringList options;
    for (const QRegularExpressionMatch &match : line.globalMatch(runTandrel(arguments).out))
        options << match.captured(1).split(QStringLiteral(", "));
    options.sort();
    return options;
}

TTandrelAsUser::TTandrelAsUser(bool asAnotherUser)
{
    // FUser and FCopy stay empty here, and run() then starts the built program itself.
    if (!asAnotherUser)
        return;
    FUser = otherUser();
    if (!FUser) {
        FWhyNot = QStringLiteral("needs root and another user to run the program as");
        return;
    }
    FCopy.emplace(*FUser, QStringLiteral(TANDREL_EXECUTABLE));
    // An empty path means that no copy could be made for that user.
    if (FCopy->path().isEmpty())
        FWhyNot = FCopy->whyNot();
}

bool TTandrelAsUser::run(QProcess &process, const QStringList &arguments,
                         const QString &workingDirectory) const
{
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (FUser)
        startAsUser(process, *FUser);
    process.start(FCopy ? FCopy->path() : QStringLiteral(TANDREL_EXECUTABLE), arguments);
    return process.waitForFinished(60000);
}
