// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>

// While it lives, Ctrl-C, SIGTERM and SIGHUP first remove the named file name in the folder
// folderFd, then take their course as before (end the program, or run the handler it had).
// A signal that was ignored stays ignored. One at a time: the save that uses it runs on one
// thread, and a second one replaces the first's name.
class TRemoveOnSignal
{
public:
    TRemoveOnSignal(int folderFd, const QByteArray &name);
    TRemoveOnSignal(const TRemoveOnSignal &) = delete;
    TRemoveOnSignal &operator=(const TRemoveOnSignal &) = delete;
    ~TRemoveOnSignal();
};
