// SPDX-License-Identifier: MIT
#pragma once

#include "core/textfrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>

// The window's displays without widgets, for the fuzz targets, refusing a NaN as the window's
// float display does. The boxes it is asked to show and the failed writes are counted. It holds
// an image as the window does (saveData()).
class TFuzzFrontEnd : public TTextFrontEnd
{
public:
    explicit TFuzzFrontEnd(TFrontEndTexts texts);

    // TSavegameNotices
    bool showMessage(const QString &text, const QString &title) override;
    void writeFailed(const std::exception &error) override;

    // The boxes shown so far and the text of the last one.
    int messageCount() const { return FMessageCount; }
    QString lastMessage() const { return FLastMessage; }
    // The failed writes and saves the patcher reported.
    int writeFailures() const { return FWriteFailures; }
    // The image, as the window's FSaveData.
    TMemoryStream &saveData() { return FSaveData; }

private:
    TMemoryStream FSaveData;
    int FMessageCount = 0;
    QString FLastMessage;
    int FWriteFailures = 0;
};
