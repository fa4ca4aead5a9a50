// SPDX-License-Identifier: MIT
#pragma once

#include "core/outcomes.h"

class TSavegameFrontEnd;
class TSavegameSource;

// The FixMe command: writes the preset byte over the located byte in the image, saves the
// whole image under the front end's save path (replacing a file there only as the front end's
// replace mode allows), shows the outcome's status ("Write success" or "Write failed") and returns
// it, shows the patched four bytes and float, disables FixMe and Save and empties the image.
//
// A failed write or save is reported, not raised; an address outside the image is refused
// the same way, so no copy ever holds a byte that was not read from the savegame but the
// patched one. The float display's error for a NaN is not caught: the copy is saved by then,
// and FixMe, Save and the image stay as they were.
TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd);
// The same, with the copy taken from the source the byte was located in (locateSavegameByte);
// the front end's image is emptied all the same.
TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd, TSavegameSource &source);
