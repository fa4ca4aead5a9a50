#pragma once

#include "core/displays.h"
#include "core/savegamefrontend.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QString>
#include <QtGlobal>

// The window's controls without widgets: the displays keep only their texts, written and read
// back with the same conversions and ranges as the window's hex spin edits and float edit, so
// that this front end shows what the window would show. The beep and the message box do
// nothing.
//
// One difference is on purpose: a NaN written to the float display shows "NAN" instead of
// raising, so that a savegame whose four bytes form a NaN still counts as located.
class TCliFrontEnd : public TSavegameFrontEnd
{
public:
    // The preset is taken as the text of hePreset; the save path is used as it is.
    TCliFrontEnd(QString openPath, QString savePath = QString(),
                 QString presetText = Displays::defaultPresetText());

    // TSavegameFrontEnd
    TMemoryStream &saveData() override { return FSaveData; }
    qint32 saveSize() const override { return FSaveSize; }
    void setSaveSize(qint32 size) override { FSaveSize = size; }

    QString openPath() const override { return FOpenPath; }
    QString savePath() const override { return FSavePath; }
    void setStatus(const QString &text) override { FStatus = text; }
    void setFixMeEnabled(bool enabled) override { FFixMeEnabled = enabled; }
    void setSaveEnabled(bool enabled) override { FSaveEnabled = enabled; }
    TReplaceMode replaceMode() const override { return FReplaceMode; }
    void writeFailed(const std::exception &error) override;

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
    // KeepExisting unless set: the copy takes its name only while that is free.
    void setReplaceMode(TReplaceMode mode) { FReplaceMode = mode; }
    // Why the last write or save failed; empty when none did.
    QString writeError() const { return FWriteError; }
    // The last save was dropped because its name was taken when the copy was to take it.
    bool outputExisted() const { return FOutputExisted; }
    QString addressText() const { return FAddressText; }
    QString byteText() const { return FByteText; }
    QString fourBytesText() const { return FFourBytesText; }
    QString floatText() const { return FFloatText; }

private:
    TMemoryStream FSaveData;
    qint32 FSaveSize = 0;
    QString FOpenPath;
    QString FSavePath;
    QString FStatus;
    bool FFixMeEnabled = false;
    bool FSaveEnabled = false;
    TReplaceMode FReplaceMode = TReplaceMode::KeepExisting;
    QString FWriteError;
    bool FOutputExisted = false;

    QString FPresetText;
    QString FAddressText = QStringLiteral("0");
    QString FByteText = QStringLiteral("0");
    QString FFourBytesText = QStringLiteral("0");
    QString FFloatText = QStringLiteral("0");
};
