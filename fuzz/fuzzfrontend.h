#pragma once

#include "core/textfrontend.h"

// Qt
#include <QString>

// The window's displays without widgets, for the fuzz targets, refusing a NaN as the window's
// float display does. The boxes it is asked to show are counted.
class TFuzzFrontEnd : public TTextFrontEnd
{
public:
    TFuzzFrontEnd(QString openPath, QString savePath, QString presetText);

    // TSavegameFrontEnd
    bool showMessage(const QString &text, const QString &title) override;

    // The boxes shown so far and the text of the last one.
    int messageCount() const { return FMessageCount; }
    QString lastMessage() const { return FLastMessage; }

private:
    int FMessageCount = 0;
    QString FLastMessage;
};
