// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>

// Watches the construction of the application object, which is where Qt looks for a display.
// While it lives, Qt's messages are held back; when Qt can set up no platform to show the window
// with, the program prints one line that says why (no display, or which platform plugin is not
// installed or could not be loaded) and ends with exit status 1 instead of Qt's abort.
// Once the application object is made, end() passes the held messages on.
class TDisplayWatch
{
public:
    TDisplayWatch();
    ~TDisplayWatch();

    void end();

    TDisplayWatch(const TDisplayWatch &) = delete;
    TDisplayWatch &operator=(const TDisplayWatch &) = delete;

private:
    bool FWatching = true;
};
