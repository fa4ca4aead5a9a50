#pragma once

// Qt
#include <QString>

class TSavegameFrontEnd;
class TSavegameSource;

// Loads the savegame named by the front end's open path, checks its signature, searches the
// marker from offset 12, walks the blocks behind it to the located byte and shows the located
// values on the displays. Reports "Byte found", "Data not found" or "Could not read filetype";
// a file without the signature ends the load silently. Errors of the load itself (a file that
// cannot be opened or read, or one too large for the image) and the float display's error for
// a NaN are not caught here.
void locateSavegameByte(TSavegameFrontEnd &frontEnd);
// The same, with the savegame read from source instead of the front end's image, which the
// load then leaves as it is.
void locateSavegameByte(TSavegameFrontEnd &frontEnd, TSavegameSource &source);

// Sounds the question beep and shows text in a box titled "TNR Error"; true when it was closed
// with OK.
bool ShowError(TSavegameFrontEnd &frontEnd, const QString &text);
