#include "tests/cli/tandrelrun.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
// C++
#include <cerrno>
// POSIX
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

QStringList TTandrelRun::outLines() const
{
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TTandrelRun::errLines() const
{
    return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

// What the other end of a pseudo terminal has received so far.
QByteArray drain(int master)
{
    QByteArray received;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, count);
    }
    return received;
}

TTandrelRun run(const QStringList &arguments, const QString &workingDirectory,
                const QString &locale, qint64 fileSizeLimit, int terminal = -1)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (terminal >= 0) {
        process.setChildProcessModifier([terminal] {
            dup2(terminal, STDERR_FILENO);
            close(terminal);
        });
    } else if (fileSizeLimit >= 0) {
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

TTandrelRun runTandrelOnTerminal(const QStringList &arguments, const QString &workingDirectory)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return {};
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    TTandrelRun finished = run(arguments, workingDirectory, QStringLiteral("C"), -1, terminal);
    close(terminal);
    // The terminal turns each line end into a carriage return and a line feed.
    finished.err = QString::fromUtf8(drain(master)).remove(QLatin1Char('\r'));
    close(master);
    return finished;
}
