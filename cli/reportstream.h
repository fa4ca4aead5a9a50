// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>

// What the command line writes to one of the standard streams (standardstreams.h): texts gathered
// in UTF-8 and written to the stream when sent. A stream of lines in batches (the report) writes
// the lines it gathers together: when its batch is full, when sent, and before any line of the
// stream that writes after it (the errors), so that the order of the two holds where they meet;
// on a terminal, where a person reads them as they come, it writes each line as it ends. Any
// other stream writes each line as it ends.
//
// Not a QTextStream: the first one a process makes sets up Qt's object system for its thread
// (a text stream holds a QObject), and on a file it opens a file device; together that was a
// fifth of a short run's start, for a few lines of text.
class TReportStream
{
public:
    enum class TLines
    {
        AsTheyEnd,
        InBatches,
    };

    explicit TReportStream(int descriptor, TLines lines = TLines::AsTheyEnd);

    TReportStream &operator<<(const QString &text);
    // An ASCII or UTF-8 text.
    TReportStream &operator<<(const char *text);
    TReportStream &operator<<(char c);
    TReportStream &operator<<(TReportStream &(*manipulator)(TReportStream &))
    {
        return manipulator(*this);
    }

    // Sends what earlier gathered before this stream writes anything of its own.
    void writeAfter(TReportStream &earlier) { FEarlier = &earlier; }

    // Ends the line; sends it unless the line goes into a batch that has room.
    void endLine();

    // Writes what was gathered. After a write that failed nothing more is written: the report
    // is incomplete from there on, and error() says why.
    void send();

    int descriptor() const { return FDescriptor; }
    // The system's error number of the write that failed, or 0.
    int error() const { return FError; }

private:
    bool inBatches();
    // The one place where the stream's bytes reach the descriptor.
    void write(const char *bytes, qsizetype count);

    QByteArray FBytes;
    int FDescriptor;
    int FError = 0;
    TLines FLines;
    bool FTerminalAsked = false;
    TReportStream *FEarlier = nullptr;
};

// Ends the line and sends it, or keeps it for its batch.
TReportStream &endLine(TReportStream &stream);
// Sends what the stream holds without ending the line.
TReportStream &sendNow(TReportStream &stream);

// Whether the stream writes to a terminal, where a person reads it.
bool isTerminal(const TReportStream &stream);
