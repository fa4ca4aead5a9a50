// SPDX-License-Identifier: MIT
#include "toolkit/core/standardstreams.h"

// C++
#include <cerrno>
#include <csignal>
// POSIX
#include <fcntl.h>
#include <unistd.h>

int writeStandardStream(int stream, const char *data, qint64 size)
{
    for (qint64 written = 0; written < size;) {
        const ssize_t count = ::write(stream, data + written, std::size_t(size - written));
        if (count > 0)
            written += count;
        else if (count == 0)
            return EIO; // a device that takes nothing would be asked forever
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool isStandardStreamTerminal(int stream)
{
    return isatty(stream) == 1;
}

bool reserveStandardStreams()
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

int missingStreamError()
{
    return EBADF;
}

void surviveLostReader()
{
    std::signal(SIGPIPE, SIG_IGN);
}
