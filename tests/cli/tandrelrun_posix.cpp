// SPDX-License-Identifier: MIT
// The runs that only POSIX can make: under a file-size limit, on a terminal, with arguments of
// bytes.
#include "tests/cli/tandrelrun.h"

// C++
#include <cerrno>
#include <vector>
// POSIX
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the other end of a pseudo terminal has received so far.
QByteArray drain(int master)
{
    QByteArray received;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    // The zero timeout takes what has already arrived and never waits for more, so this is called
    // after the program has ended.
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, count);
    }
    return received;
}

// A negative fileSizeLimit or terminal turns that setting off; where both are given, the terminal
// wins.
TTandrelRun run(const QStringList &arguments, const QString &workingDirectory,
                const QString &locale, qint64 fileSizeLimit, int terminal = -1)
{
    QProcess process;
    prepareTandrel(process, workingDirectory, locale);
    if (terminal >= 0) {
        process.setChildProcessModifier([terminal] {
            // Replaces the pipe that QProcess made for standard error, so finishTandrel() reads an
            // empty err and the caller fills it from the terminal.
            dup2(terminal, STDERR_FILENO);
            close(terminal);
        });
    } else if (fileSizeLimit >= 0) {
        // Set in the child between fork and exec, so that only tandrel runs under the limit.
        process.setChildProcessModifier([fileSizeLimit] {
            // Sets the soft and the hard limit alike. A write past it raises SIGXFSZ, or fails
            // with EFBIG where that signal is ignored.
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    return finishTandrel(process, arguments);
}

} // namespace

TTandrelRun runTandrelWithFileSizeLimit(const QStringList &arguments, qint64 limit)
{
    return run(arguments, QString(), QStringLiteral("C"), limit);
}

TTandrelRun runTandrelOnTerminal(const QStringList &arguments, const QString &workingDirectory)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test itself.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end can be opened only after it has been granted and unlocked.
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

TTandrelRun runTandrelWithRawArguments(const QList<QByteArray> &arguments)
{
    // The program's path comes first, as argv[0]. argv and envp hold pointers into these lists, so
    // the lists must stay unchanged until the program is started.
    QList<QByteArray> words{QByteArrayLiteral(TANDREL_EXECUTABLE)};
    words += arguments;
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child gets this short environment instead of the test's own: a fixed locale, the search
    // path and the sanitizers' options where they are set.
    QList<QByteArray> environment{"LC_ALL=C"};
    if (const char *path = getenv("PATH"))
        environment << QByteArray("PATH=") + path;
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = getenv(name))
            environment << QByteArray(name) + '=' + value;
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    TTandrelRun finished;
    // O_CLOEXEC keeps the four pipe ends out of the child; the copies that dup2 makes as its
    // standard output and error do not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return finished;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The test must give up its own write ends, or the reads below would never come to the end of
    // the pipes.
    close(out[1]);
    close(err[1]);
    QByteArray received[2];
    // Both pipes are watched together, so that the child cannot get stuck on a full one while the
    // test waits for the other.
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    // Counts the pipes not yet at their end; it starts at 0 when nothing was started.
    for (int open = spawned == 0 ? 2 : 0; open > 0;) {
        if (poll(ends, 2, 60000) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, a hang-up too, as that is how the end of a pipe shows.
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t count = read(ends[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                received[i].append(buffer, count);
            } else {
                // poll() passes over a negative descriptor, so the finished pipe no longer wakes
                // the loop.
                ends[i].fd = -1;
                --open;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    // A child ended by a signal has no exit code of its own and keeps the -1.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return finished;
    finished.exitCode = WEXITSTATUS(status);
    finished.rawOut = received[0];
    finished.out = QString::fromUtf8(received[0]);
    finished.err = QString::fromUtf8(received[1]);
    return finished;
}
