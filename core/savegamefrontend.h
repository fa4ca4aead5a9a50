// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <exception>

class TMemoryStream;

// What the locator and the patcher need of the window around them, and no more: the image,
// the texts of the path and status fields, the two buttons they switch, the displays and the
// system's beep and message box. The window implements it with its controls; the command line
// and the tests implement it without widgets.
//
// The displays behave as the window's controls do: a write clamps to the display's range
// (address 0..2147483647, byte 0..255, four bytes none) and a read gives back the value as
// shown, so values pass from the locator to the patcher only as the user sees them.
class TSavegameFrontEnd
{
public:
    virtual ~TSavegameFrontEnd() = default;

    // The savegame image and the size recorded at its last load.
    virtual TMemoryStream &saveData() = 0;
    virtual qint32 saveSize() const = 0;
    virtual void setSaveSize(qint32 size) = 0;

    virtual QString openPath() const = 0; // the text of ebOpen
    virtual QString savePath() const = 0; // the text of ebSave
    virtual void setStatus(const QString &text) = 0;
    virtual void setFixMeEnabled(bool enabled) = 0;
    virtual void setSaveEnabled(bool enabled) = 0;
    // Whether the patcher's save may replace a file at the save path. The window's may: its user
    // confirmed the replace in the Save dialog, or kept the proposed path. Whatever the mode, only
    // a regular file is ever replaced.
    virtual TReplaceMode replaceMode() const { return TReplaceMode::ReplaceExisting; }
    // Told why the patcher's write or save failed, right before the status shows "Write failed";
    // a TFileExistsError says that the save was dropped for a name taken under KeepExisting.
    // The window shows only the status; the command line prints the reason.
    virtual void writeFailed(const std::exception &error) { Q_UNUSED(error); }
    // Told what the patcher's save could not carry over from the file it replaced (see
    // TSaveReport), right before the status shows "Write success". The window shows only the
    // status; the command line prints what was not kept.
    virtual void saved(const TSaveReport &report) { Q_UNUSED(report); }

    virtual qint32 preset() const = 0; // Value of hePreset
    virtual qint32 address() const = 0;
    virtual void setAddress(qint32 value) = 0;
    virtual qint32 byteValue() const = 0;
    virtual void setByteValue(qint32 value) = 0;
    virtual qint32 fourBytes() const = 0;
    virtual void setFourBytes(qint32 value) = 0;
    // Throws TInvalidOpError for a NaN and then leaves the display as it was.
    virtual void setFloatValue(double value) = 0;

    // The system beep with one of the toolkit's sounds (MB_ICONQUESTION...).
    virtual void messageBeep(quint32 sound) = 0;
    // A modal box owned by the application with one OK button and no icon; true when it was
    // closed with OK.
    virtual bool showMessage(const QString &text, const QString &title) = 0;
};
