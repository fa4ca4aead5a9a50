// SPDX-License-Identifier: MIT
#pragma once

#include "core/textfrontend.h"

// The window's displays without widgets, for the command line. Its save keeps an existing file
// unless told otherwise: the copy takes its name only while that is free.
//
// One difference from the window is on purpose: a NaN written to the float display shows "NAN"
// instead of raising, so that a savegame whose four bytes form a NaN still counts as located.
class TCliFrontEnd : public TTextFrontEnd
{
public:
    explicit TCliFrontEnd(TFrontEndTexts texts);

    // TSavegameDisplays
    void setFloatValue(double value) override;
};
