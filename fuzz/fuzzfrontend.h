#pragma once

#include "core/displays.h"
#include "core/savegamefrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>
#include <QtGlobal>

// The window's controls without widgets, for the fuzz targets: the displays keep only their
// texts, written and read back with the conversions and ranges of the window's hex spin edits
// and float edit, and the float display refuses a NaN as the float edit does (TInvalidOpError,
// text unchanged). The beep does nothing; the box is only counted.
class TFuzzFrontEnd : public TSavegameFrontEnd
{
public:
    TFuzzFrontEnd(QString openPath, QString savePath, QString presetText);

    // TSavegameFrontEnd
    TMemoryStream &saveData() override { return FSaveData; }
    qint32 saveSize() const override { return FSaveSize; }
    void setSaveSize(qint32 size) override { FSaveSize = size; }

    QString openPath() const override { return FOpenPath; }
    QString savePath() const override { return FSavePath; }
    void setStatus(const QString &text) override { FStatus = text; }
    void setFixMeEnabled(bool enabled) override { FFixMeEnabled = enabled; }
    void setSaveEnabled(bool enabled) override { FSaveEnabled = enabled; }

    qint32 preset() const override;
    qint32 address() const override;
    void setAddress(qint32 value) override;
    qint32 byteValue() const override;
    void setByteValue(qint32 value) override;
    qint32 fourBytes() const override;
    void setFourBytes(qint32 value) override;
    void setFloatValue(double value) override;

    void messageBeep(quint32) override {}
    bool showMessage(const QString &text, const QString &title) override;

    QString status() const { return FStatus; }
    bool isFixMeEnabled() const { return FFixMeEnabled; }
    bool isSaveEnabled() const { return FSaveEnabled; }
    // The boxes shown so far and the text of the last one.
    int messageCount() const { return FMessageCount; }
    QString lastMessage() const { return FLastMessage; }

private:
    TMemoryStream FSaveData;
    qint32 FSaveSize = 0;
    QString FOpenPath;
    QString FSavePath;
    QString FStatus;
    bool FFixMeEnabled = false;
    bool FSaveEnabled = true; // the window enables Save before it loads
    int FMessageCount = 0;
    QString FLastMessage;

    QString FPresetText;
    QString FAddressText = QStringLiteral("0");
    QString FByteText = QStringLiteral("0");
    QString FFourBytesText = QStringLiteral("0");
    QString FFloatText = QStringLiteral("0");
};
