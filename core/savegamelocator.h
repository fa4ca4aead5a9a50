// SPDX-License-Identifier: MIT
#pragma once

#include "core/outcomes.h"

class TMemoryStream;
class TSavegameFrontEnd;
class TSavegameSource;

// Loads the savegame named by the front end's open path, checks its signature, searches the
// marker from offset 12, walks the blocks behind it to the located byte and shows the located
// values on the displays. Shows the outcome's status text, and for the two failures sounds the
// question beep and shows it in a box titled "TNR Error"; a file without the signature ends the
// load silently (NotASavegame). Errors of the load itself (a file that
// cannot be opened or read, or one too large for the image) and the float display's error for
// a NaN are not caught here.
//
// The savegame is read from saveData, which then holds it for the patch.
TLoadOutcome locateSavegameByte(TSavegameFrontEnd &frontEnd, TSavegameSource &saveData);
// The same, with the savegame loaded whole into image, as the window holds it.
TLoadOutcome locateSavegameByte(TSavegameFrontEnd &frontEnd, TMemoryStream &image);
