#pragma once

// Qt
#include <QString>

class TCliFrontEnd;
class TSavegameSource;

struct TLoadOutcome
{
    QString text;
    bool located = false;
    // The file could not be opened, read or held: an error about the file, not a report on
    // its content.
    bool readError = false;
};

// Loads the savegame at the front end's open path and locates its byte. The outcome is the
// status the window would show ("Byte found", "Data not found", "Could not read filetype"),
// "Not a savegame" for a file without the signature, where the window shows nothing, or the
// error's text for a file that cannot be opened, read or held, with the system's reason when
// the open failed ("Cannot open file X: No such file or directory").
// The savegame is read through source, which holds it for the patch afterwards.
TLoadOutcome loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source);
