// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
#include <QString>

// What the command line writes to one of the standard streams (standardstreams.h): texts
// gathered in UTF-8 and written to the stream at the end of each line (endLine) and when sent.
//
// Not a QTextStream: the first one a process makes sets up Qt's object system for its thread
// (a text stream holds a QObject), and on a file it opens a file device; together that was a
// fifth of a short run's start, for a few lines of text.
class TReportStream
{
public:
    explicit TReportStream(int descriptor);

    TReportStream &operator<<(const QString &text);
    // An ASCII or UTF-8 text.
    TReportStream &operator<<(const char *text);
    TReportStream &operator<<(char c);
    TReportStream &operator<<(TReportStream &(*manipulator)(TReportStream &))
    {
        return manipulator(*this);
    }

    // Writes what was gathered. After a write that failed nothing more is written: the report
    // is incomplete from there on, and error() says why.
    void send();

    int descriptor() const { return FDescriptor; }
    // The system's error number of the write that failed, or 0.
    int error() const { return FError; }

private:
    QByteArray FBytes;
    int FDescriptor;
    int FError = 0;
};

// Ends the line and sends it.
TReportStream &endLine(TReportStream &stream);
// Sends what the stream holds without ending the line.
TReportStream &sendNow(TReportStream &stream);

// Whether the stream writes to a terminal, where a person reads it.
bool isTerminal(const TReportStream &stream);
