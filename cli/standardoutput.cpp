// SPDX-License-Identifier: MIT
#include "cli/standardoutput.h"

#include "cli/exitcode.h"
#include "cli/reportstream.h"
#include "cli/usage.h"
#include "toolkit/core/systemmessage.h"

// C++
#include <cerrno>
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

int finishReport(TReportStream &out, TReportStream &err, bool outputWasClosed, int status)
{
    out.send();
    if (!outputWasClosed && out.error() == 0) {
        err.send();
        return status;
    }
    err << programName() << ": cannot write the report to standard output: "
        << systemMessage(outputWasClosed ? EBADF : out.error()) << endLine;
    return status == ExitSuccess ? ExitFileFailed : status;
}
