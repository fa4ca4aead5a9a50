// SPDX-License-Identifier: MIT
#pragma once

#include "core/textfrontend.h"

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The window's displays as the command line keeps them (TTextFrontEnd), with what happens in
// front of the user logged in order and the float display's last value kept as a number. The
// float display refuses a NaN, keeping what it showed.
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

    // "status <text>", "beep <sound>", "box <title>: <text>", "fixme on|off", "save on|off".
    QStringList log;

private:
    double FFloatValue = 0;
};
