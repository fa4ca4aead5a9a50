// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QByteArray>
// POSIX
#include <signal.h>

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

// While it lives, Ctrl-C, SIGTERM and SIGHUP wait on the calling thread; one that came meanwhile
// is delivered when it goes. A name is made and registered for removal under it, so that no
// signal falls between the two, and a step that must be finished or undone as a whole (a name
// reserved and then replaced, two names exchanged and checked) is not cut in the middle.
class TSignalsHeld
{
public:
    TSignalsHeld();
    TSignalsHeld(const TSignalsHeld &) = delete;
    TSignalsHeld &operator=(const TSignalsHeld &) = delete;
    ~TSignalsHeld();

private:
    sigset_t FPrevious{};
};
