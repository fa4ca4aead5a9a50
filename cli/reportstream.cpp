// SPDX-License-Identifier: MIT
#include "cli/reportstream.h"

// C++
#include <cerrno>
// POSIX
#include <unistd.h>

TReportStream::TReportStream(int descriptor) : FDescriptor(descriptor)
{}

TReportStream &TReportStream::operator<<(const QString &text)
{
    FBytes += text.toUtf8();
    return *this;
}

TReportStream &TReportStream::operator<<(const char *text)
{
    FBytes += text;
    return *this;
}

TReportStream &TReportStream::operator<<(char c)
{
    FBytes += c;
    return *this;
}

void TReportStream::send()
{
    for (qsizetype written = 0; FError == 0 && written < FBytes.size();) {
        const ssize_t count = ::write(FDescriptor, FBytes.constData() + written,
                                      std::size_t(FBytes.size() - written));
        if (count > 0)
            written += count;
        else if (count == 0)
            FError = EIO; // a device that takes nothing would be asked forever
        else if (errno != EINTR)
            FError = errno;
    }
    FBytes.clear();
}

TReportStream &endLine(TReportStream &stream)
{
    stream << '\n';
    stream.send();
    return stream;
}

TReportStream &sendNow(TReportStream &stream)
{
    stream.send();
    return stream;
}

bool isTerminal(const TReportStream &stream)
{
    return isatty(stream.descriptor()) == 1;
}
