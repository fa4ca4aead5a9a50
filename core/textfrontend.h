#pragma once

#include "core/displays.h"
#include "core/savegamefrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>
#include <QtGlobal>

// The window's controls without widgets: the displays keep only their texts, written and read
// back with the conversions and ranges of the window's hex spin edits and float edit, so that a
// front end built on it shows what the window would show. The float display refuses a NaN as
// the float edit does (TInvalidOpError, text unchanged); the beep does nothing and the box is
// answered with OK. The command line and the fuzz targets build on it.
class TTextFrontEnd : public TSavegameFrontEnd
{
public:
    // The preset is taken as the text of hePreset; the save path is used as it is.
    TTextFrontEnd(QString openPath, QString savePath, QString presetText);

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
    bool showMessage(const QString &, const QString &) override { return true; }

    // What the window's status line and displays would show.
    QString status() const { return FStatus; }
    bool isFixMeEnabled() const { return FFixMeEnabled; }
    bool isSaveEnabled() const { return FSaveEnabled; }
    QString addressText() const { return FAddressText; }
    QString byteText() const { return FByteText; }
    QString fourBytesText() const { return FFourBytesText; }
    QString floatText() const { return FFloatText; }

protected:
    void setFloatText(const QString &text) { FFloatText = text; }

private:
    TMemoryStream FSaveData;
    qint32 FSaveSize = 0;
    QString FOpenPath;
    QString FSavePath;
    QString FStatus;
    bool FFixMeEnabled = false;
    bool FSaveEnabled = false;

    QString FPresetText;
    QString FAddressText = QStringLiteral("0");
    QString FByteText = QStringLiteral("0");
    QString FFourBytesText = QStringLiteral("0");
    QString FFloatText = QStringLiteral("0");
};
