// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <exception>

// What the locator and the patcher need of the window around them, and no more, in two parts:
// the fields and displays they read and write (TSavegameDisplays), and the notices they give
// (TSavegameNotices). The window implements both with its controls; the command line and the
// tests implement them without widgets, each only the notices it shows. The savegame itself is
// not part of it: it comes from a source (savegamesource.h), for the window the image it holds.

// The two paths, the size recorded at the last load, the two buttons the locator and the
// patcher switch and the displays. The displays behave as the window's controls do: a write
// clamps to the display's range (address 0..2147483647, byte 0..255, four bytes none) and a read
// gives back the value as shown, so values pass from the locator to the patcher only as the user
// sees them.
class TSavegameDisplays
{
public:
    virtual ~TSavegameDisplays() = default;

    virtual qint32 saveSize() const = 0;
    virtual void setSaveSize(qint32 size) = 0;

    virtual QString openPath() const = 0; // the text of ebOpen
    virtual QString savePath() const = 0; // the text of ebSave
    // Whether the patcher's save may replace a file at the save path. The window's may: its user
    // confirmed the replace in the Save dialog, or kept the proposed path. Whatever the mode, only
    // a regular file is ever replaced.
    virtual TReplaceMode replaceMode() const { return TReplaceMode::ReplaceExisting; }
    virtual void setFixMeEnabled(bool enabled) = 0;
    virtual void setSaveEnabled(bool enabled) = 0;

    virtual qint32 preset() const = 0; // Value of hePreset
    virtual qint32 address() const = 0;
    virtual void setAddress(qint32 value) = 0;
    virtual qint32 byteValue() const = 0;
    virtual void setByteValue(qint32 value) = 0;
    virtual qint32 fourBytes() const = 0;
    virtual void setFourBytes(qint32 value) = 0;
    // Throws TInvalidOpError for a NaN and then leaves the display as it was.
    virtual void setFloatValue(double value) = 0;
};

// What the locator and the patcher tell the user: the status line, and for a failed load the
// question beep and an error box; the patcher also tells why a write failed and what a save did
// not keep. Only the status line is needed of every front end; one that has no sound or no boxes
// (the command line) leaves them out, since its status says the same.
class TSavegameNotices
{
public:
    virtual ~TSavegameNotices() = default;

    virtual void setStatus(const QString &text) = 0;
    // The system beep with one of the toolkit's sounds (MB_ICONQUESTION...).
    virtual void messageBeep(quint32 sound) { Q_UNUSED(sound); }
    // A modal box owned by the application with one OK button and no icon; true when it was
    // closed with OK. None is shown here, as if it were.
    virtual bool showMessage(const QString &text, const QString &title)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        return true;
    }
    // Told why the patcher's write or save failed, right before the status shows "Write failed";
    // a TFileExistsError says that the save was dropped for a name taken under KeepExisting.
    // The window shows only the status; the command line prints the reason.
    virtual void writeFailed(const std::exception &error) { Q_UNUSED(error); }
    // Told what the patcher's save could not carry over from the file it replaced (see
    // TSaveReport), right before the status shows "Write success". The window shows only the
    // status; the command line prints what was not kept.
    virtual void saved(const TSaveReport &report) { Q_UNUSED(report); }
};

// Both parts, as the locator and the patcher take them.
class TSavegameFrontEnd : public TSavegameDisplays, public TSavegameNotices
{};
