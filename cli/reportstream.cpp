// SPDX-License-Identifier: MIT
#include "cli/reportstream.h"

#include "toolkit/core/standardstreams.h"

namespace {

// Written once this much is gathered: a report of many savegames goes out in a few writes and
// never piles up in memory.
constexpr qsizetype BatchSize = qsizetype(64) << 10;

} // namespace

TReportStream::TReportStream(int descriptor, TLines lines) : FDescriptor(descriptor), FLines(lines)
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

bool TReportStream::inBatches()
{
    // Asked at the first line's end: a run that reports nothing asks nothing.
    if (FLines == TLines::InBatches && !FTerminalAsked) {
        FTerminalAsked = true;
        if (isTerminal(*this))
            FLines = TLines::AsTheyEnd;
    }
    return FLines == TLines::InBatches;
}

void TReportStream::endLine()
{
    FBytes += '\n';
    if (!inBatches() || FBytes.size() >= BatchSize)
        send();
}

void TReportStream::send()
{
    if (FEarlier != nullptr && !FBytes.isEmpty())
        FEarlier->send();
    write(FBytes.constData(), FBytes.size());
    FBytes.clear();
}

void TReportStream::write(const char *bytes, qsizetype count)
{
    if (FError == 0)
        FError = writeStandardStream(FDescriptor, bytes, count);
}

TReportStream &endLine(TReportStream &stream)
{
    stream.endLine();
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
