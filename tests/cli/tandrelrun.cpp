#include "tests/cli/tandrelrun.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
// C++
#include <sys/resource.h>

QStringList TTandrelRun::outLines() const
{
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TTandrelRun::errLines() const
{
    return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

TTandrelRun run(const QStringList &arguments, const QString &workingDirectory,
                const QString &locale, qint64 fileSizeLimit)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (fileSizeLimit >= 0) {
        // Set in the child between fork and exec, so that only tandrel runs under the limit.
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QStringLiteral(TANDREL_EXECUTABLE), arguments);

    TTandrelRun finished;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.exitCode = process.exitCode();
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

} // namespace

TTandrelRun runTandrel(const QStringList &arguments, const QString &workingDirectory,
                       const QString &locale)
{
    return run(arguments, workingDirectory, locale, -1);
}

TTandrelRun runTandrelWithFileSizeLimit(const QStringList &arguments, qint64 limit)
{
    return run(arguments, QString(), QStringLiteral("C"), limit);
}
