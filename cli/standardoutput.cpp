// SPDX-License-Identifier: MIT
#include "cli/standardoutput.h"

#include "cli/exitcode.h"

// Qt
#include <QCoreApplication>
#include <QFileDevice>
#include <QTextStream>
// C++
#include <cerrno>
#include <cstdio>
// POSIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

bool reserveStandardDescriptors()
{
    bool outputWasClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is taken, and every lower one is open by now.
        const int reserved = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (reserved != fd && reserved >= 0)
            close(reserved);
        outputWasClosed = outputWasClosed || fd == STDOUT_FILENO;
    }
    return outputWasClosed;
}

void surviveLostReader()
{
    std::signal(SIGPIPE, SIG_IGN);
}

int finishReport(QTextStream &out, QTextStream &err, bool outputWasClosed, int status)
{
    out.flush();
    QString reason;
    if (outputWasClosed) {
        reason = qt_error_string(EBADF);
    } else if (out.status() != QTextStream::Ok) {
        const auto *device = qobject_cast<QFileDevice *>(out.device());
        reason = device ? device->errorString() : QStringLiteral("the write failed");
    } else if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        reason = qt_error_string(errno);
    } else {
        return status;
    }
    err << QCoreApplication::applicationName()
        << ": cannot write the report to standard output: " << reason << Qt::endl;
    return status == ExitSuccess ? ExitFileFailed : status;
}
