// SPDX-License-Identifier: MIT
#pragma once

// C++
#include <string>

// For the Windows half of the save: while it lives, Ctrl-C, Ctrl-Break and the console's close
// (and the user's logoff or the shutdown) first remove the file at name, then take their course
// as before: the handler the program had, or the system's, which ends it. The system calls the
// handler on a thread of its own, so a name is registered before the file is made.
class TRemoveOnConsoleEvent
{
public:
    explicit TRemoveOnConsoleEvent(std::wstring name);
    TRemoveOnConsoleEvent(const TRemoveOnConsoleEvent &) = delete;
    TRemoveOnConsoleEvent &operator=(const TRemoveOnConsoleEvent &) = delete;
    ~TRemoveOnConsoleEvent();

private:
    std::wstring FName;
};

// While it lives, a console event waits: a step that names files (a rename, a replace and its
// check) is finished or undone as a whole before a registered name is removed. Nests.
class TConsoleEventsHeld
{
public:
    TConsoleEventsHeld();
    TConsoleEventsHeld(const TConsoleEventsHeld &) = delete;
    TConsoleEventsHeld &operator=(const TConsoleEventsHeld &) = delete;
    ~TConsoleEventsHeld();
};

// For tests only: what the system calls on a console event; true when the event was handled
// here (it never is: the names are removed and the event goes on).
bool handleConsoleEventForTest(unsigned long event);
