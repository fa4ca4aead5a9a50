#pragma once

#include "core/displays.h"
#include "core/textfrontend.h"

// Qt
#include <QString>
// C++
#include <exception>

// The window's displays without widgets, for the command line, with the save's outcome kept
// for the report.
//
// One difference from the window is on purpose: a NaN written to the float display shows "NAN"
// instead of raising, so that a savegame whose four bytes form a NaN still counts as located.
class TCliFrontEnd : public TTextFrontEnd
{
public:
    TCliFrontEnd(QString openPath, QString savePath = QString(),
                 QString presetText = Displays::defaultPresetText());

    // TSavegameFrontEnd
    TReplaceMode replaceMode() const override { return FReplaceMode; }
    void writeFailed(const std::exception &error) override;
    void setFloatValue(double value) override;

    // KeepExisting unless set: the copy takes its name only while that is free.
    void setReplaceMode(TReplaceMode mode) { FReplaceMode = mode; }
    // Why the last write or save failed; empty when none did.
    QString writeError() const { return FWriteError; }
    // The last save was dropped because its name was taken when the copy was to take it.
    bool outputExisted() const { return FOutputExisted; }

private:
    TReplaceMode FReplaceMode = TReplaceMode::KeepExisting;
    QString FWriteError;
    bool FOutputExisted = false;
};
