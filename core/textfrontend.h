// SPDX-License-Identifier: MIT
#pragma once

#include "core/displays.h"
#include "core/savegamefrontend.h"

// Qt
#include <QString>
#include <QStringList>
#include <QtGlobal>
// C++
#include <exception>

// The texts a front end starts with, named so that a copy's path is never taken for the
// savegame's: the paths of ebOpen and ebSave and the text of hePreset.
struct TFrontEndTexts
{
    QString openPath;
    QString savePath;                                   // used as it is
    QString presetText = Displays::defaultPresetText(); // read as hePreset reads it
};

// The window's controls without widgets: the displays keep only their texts, written and read
// back with the conversions and ranges of the window's hex spin edits and float edit, so that a
// front end built on it shows what the window would show. The float display refuses a NaN as
// the float edit does (TInvalidOpError, text unchanged). Of the notices it keeps the status and
// what the last write or save told; it sounds no beep and shows no box, and it holds no image:
// the savegame is read through a source. The command line, the fuzz targets and the tests build
// on it.
class TTextFrontEnd : public TSavegameFrontEnd
{
public:
    explicit TTextFrontEnd(TFrontEndTexts texts);

    // TSavegameDisplays
    qint32 saveSize() const override { return FSaveSize; }
    void setSaveSize(qint32 size) override { FSaveSize = size; }

    QString openPath() const override { return FTexts.openPath; }
    QString savePath() const override { return FTexts.savePath; }
    TReplaceMode replaceMode() const override { return FReplaceMode; }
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

    // TSavegameNotices
    void setStatus(const QString &text) override { FStatus = text; }
    void writeFailed(const std::exception &error) override;
    void saved(const TSaveReport &report) override { FNotKept = report.notKept; }

    // As the user would change them between commands.
    void setOpenPath(const QString &path) { FTexts.openPath = path; }
    void setSavePath(const QString &path) { FTexts.savePath = path; }
    void setPresetText(const QString &text) { FTexts.presetText = text; }
    // ReplaceExisting unless set, as in the window.
    void setReplaceMode(TReplaceMode mode) { FReplaceMode = mode; }

    // What the window's status line and displays would show.
    QString status() const { return FStatus; }
    bool isFixMeEnabled() const { return FFixMeEnabled; }
    bool isSaveEnabled() const { return FSaveEnabled; }
    QString presetText() const { return FTexts.presetText; }
    QString addressText() const { return FAddressText; }
    QString byteText() const { return FByteText; }
    QString fourBytesText() const { return FFourBytesText; }
    QString floatText() const { return FFloatText; }

    // Why the last write or save failed; empty when none did.
    QString writeError() const { return FWriteError; }
    // The last save was dropped because its name was taken under KeepExisting.
    bool outputExisted() const { return FOutputExisted; }
    // What the last save could not carry over from the file it replaced.
    QStringList notKept() const { return FNotKept; }

protected:
    void setFloatText(const QString &text) { FFloatText = text; }

private:
    qint32 FSaveSize = 0;
    TFrontEndTexts FTexts;
    QString FStatus;
    bool FFixMeEnabled = false;
    bool FSaveEnabled = false;
    TReplaceMode FReplaceMode = TReplaceMode::ReplaceExisting;
    QString FWriteError;
    bool FOutputExisted = false;
    QStringList FNotKept;

    QString FAddressText = QStringLiteral("0");
    QString FByteText = QStringLiteral("0");
    QString FFourBytesText = QStringLiteral("0");
    QString FFloatText = QStringLiteral("0");
};
