// SPDX-License-Identifier: MIT
#pragma once

#include "cli/reportstream.h"

// Qt
#include <QFile>
#include <QString>
#include <QTemporaryFile>

// A report stream that writes to a temporary file, and what it wrote, read back from there.
class TCapturedStream
{
public:
    TCapturedStream() : FOpened(FFile.open()), FStream(FFile.handle()) {}

    bool isOpen() const { return FOpened; }
    TReportStream &stream() { return FStream; }
    QString text() const
    {
        QFile written(FFile.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll())
                                                 : QStringLiteral("(unreadable)");
    }

private:
    QTemporaryFile FFile;
    bool FOpened;
    TReportStream FStream;
};
