#pragma once

#include "core/displays.h"
#include "core/savegamefrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A front end without widgets that behaves like the window's displays: writes clamp to the
// display's range (Displays in core/displays.h), the preset is read from its hexadecimal text
// as the preset edit reads it (an unreadable text gives 0), and the float display refuses a
// NaN, keeping what it showed. Everything the user would see is kept
// in public fields; what happens in front of the user is also logged in order.
class TFakeFrontEnd : public TSavegameFrontEnd
{
public:
    // As the window's Open command does before it calls the locator: empties the image,
    // disables FixMe, empties the status line and takes the path; the log starts afresh.
    void open(const QString &path);

    TMemoryStream &saveData() override { return image; }
    qint32 saveSize() const override { return size; }
    void setSaveSize(qint32 value) override { size = value; }

    QString openPath() const override { return openText; }
    QString savePath() const override { return saveText; }
    void setStatus(const QString &text) override;
    void setFixMeEnabled(bool enabled) override;
    void setSaveEnabled(bool enabled) override;
    TReplaceMode replaceMode() const override { return replace; }
    void writeFailed(const std::exception &error) override;

    qint32 preset() const override;
    qint32 address() const override { return addressValue; }
    void setAddress(qint32 value) override;
    qint32 byteValue() const override { return byte; }
    void setByteValue(qint32 value) override;
    qint32 fourBytes() const override { return four; }
    void setFourBytes(qint32 value) override { four = value; }
    void setFloatValue(double value) override;

    void messageBeep(quint32 sound) override;
    bool showMessage(const QString &text, const QString &title) override;

    TMemoryStream image;
    qint32 size = 0;
    QString openText;
    QString saveText;
    TReplaceMode replace = TReplaceMode::ReplaceExisting;
    // What the patcher was told of its last failed write or save, and whether it was a name
    // taken under KeepExisting.
    QString writeError;
    bool outputExisted = false;
    QString status;
    bool fixMeEnabled = false;
    bool saveEnabled = false;
    QString presetText = Displays::defaultPresetText();
    qint32 addressValue = 0;
    qint32 byte = 0;
    qint32 four = 0;
    double floatValue = 0;
    // "status <text>", "beep <sound>", "box <title>: <text>", "fixme on|off", "save on|off".
    QStringList log;
};
