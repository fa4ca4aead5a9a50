// SPDX-License-Identifier: MIT
#include "cli/reportstream.h"

#include "toolkit/core/standardstreams.h"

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
    if (FError == 0)
        FError = writeStandardStream(FDescriptor, FBytes.constData(), FBytes.size());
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
    return isStandardStreamTerminal(stream.descriptor());
}
