// SPDX-License-Identifier: MIT
#include "toolkit/core/wholefile.h"

#include "toolkit/core/nativename.h"

// C++
#include <cerrno>
// POSIX
#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends to into, so what it held stays in front and what was read before a failure remains.
int readAll(int descriptor, QByteArray &into)
{
    char buffer[65536];
    for (;;) {
        // A short read is not the end, only a count of 0 is; a read interrupted by a signal is
        // repeated.
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            into.append(buffer, count);
        else if (count == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
}

} // namespace

int readWholeFile(const QString &path, QByteArray &into)
{
    // Standard input is not opened here, so it is not closed either.
    if (path == QLatin1String("-"))
        return readAll(STDIN_FILENO, into);
    const int descriptor = open(encodeNativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = readAll(descriptor, into);
    close(descriptor);
    return error;
}
