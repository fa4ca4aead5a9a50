// SPDX-License-Identifier: MIT
#pragma once

#include "core/textfrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The window's displays as the command line keeps them (TTextFrontEnd), with what happens in
// front of the user logged in order, the beeps and boxes among it, and the float display's last
// value kept as a number. The float display refuses a NaN, keeping what it showed. It holds an
// image as the window does, for the locator and the patcher to take (saveData()).
class TFakeFrontEnd : public TTextFrontEnd
{
public:
    TFakeFrontEnd() : TTextFrontEnd({}) {}

    // As the window's Open command does before it calls the locator: empties the image,
    // disables FixMe, empties the status line and takes the path; the log starts afresh.
    void open(const QString &path);

    void setStatus(const QString &text) override;
    void setFixMeEnabled(bool enabled) override;
    void setSaveEnabled(bool enabled) override;
    void setFloatValue(double value) override;
    void messageBeep(quint32 sound) override;
    bool showMessage(const QString &text, const QString &title) override;

    // The value the float display shows.
    double floatValue() const { return FFloatValue; }
    // The image, as the window's FSaveData.
    TMemoryStream &saveData() { return FSaveData; }

    // "status <text>", "beep <sound>", "box <title>: <text>", "fixme on|off", "save on|off".
    QStringList log;

private:
    double FFloatValue = 0;
    TMemoryStream FSaveData;
};
