// SPDX-License-Identifier: MIT
#include "tests/core/fakefrontend.h"

// Stands in for a front end by recording what it is told: the status, fix-me and save setters call
// TTextFrontEnd and then log a line, while beeps and message boxes are only logged.
void TFakeFrontEnd::open(const QString &path)
{
    saveData().Clear();
    TTextFrontEnd::setFixMeEnabled(false);
    TTextFrontEnd::setStatus(QString());
    setOpenPath(path);
    // Cleared last, so the log starts empty after the reset.
    log.clear();
}

void TFakeFrontEnd::setStatus(const QString &text)
{
    TTextFrontEnd::setStatus(text);
    log << QStringLiteral("status ") + text;
}

void TFakeFrontEnd::setFixMeEnabled(bool enabled)
{
    TTextFrontEnd::setFixMeEnabled(enabled);
    log << (enabled ? QStringLiteral("fixme on") : QStringLiteral("fixme off"));
}

void TFakeFrontEnd::setSaveEnabled(bool enabled)
{
    TTextFrontEnd::setSaveEnabled(enabled);
    log << (enabled ? QStringLiteral("save on") : QStringLiteral("save off"));
}

void TFakeFrontEnd::setFloatValue(double value)
{
    // Throws for a NaN before anything changes.
    TTextFrontEnd::setFloatValue(value);
    FFloatValue = value;
}

void TFakeFrontEnd::messageBeep(quint32 sound)
{
    log << QStringLiteral("beep %1").arg(sound);
}

bool TFakeFrontEnd::showMessage(const QString &text, const QString &title)
{
    log << QStringLiteral("box %1: %2").arg(title, text);
    // Answers at once, so the caller never waits for a user.
    return true;
}
