// SPDX-License-Identifier: MIT
#pragma once

#include "core/outcomes.h"

class TMemoryStream;
class TSavegameFrontEnd;
class TSavegameSource;

// The FixMe command: writes the preset byte over the located byte of the savegame in source
// (where locateSavegameByte left it), saves the whole savegame so patched under the front end's
// save path (replacing a file there only as the front end's replace mode allows), shows the
// outcome's status ("Write success" or "Write failed") and returns it, shows the patched four
// bytes and float and disables FixMe and Save.
//
// A failed write or save is reported, not raised; an address outside the savegame is refused
// the same way, so no copy ever holds a byte that was not read from the savegame but the
// patched one. The float display's error for a NaN is not caught: the copy is saved by then,
// and FixMe and Save stay as they were.
TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd, TSavegameSource &source);
// The same with the window's image, which is emptied at the end; after a NaN's error it stays
// as it was.
TPatchOutcome patchSavegame(TSavegameFrontEnd &frontEnd, TMemoryStream &image);
