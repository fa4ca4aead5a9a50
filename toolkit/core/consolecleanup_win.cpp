// SPDX-License-Identifier: MIT
#include "toolkit/core/consolecleanup_win.h"

// C++
#include <algorithm>
#include <mutex>
#include <vector>
// Windows
#include <windows.h>

namespace {

// Keeps a list of file names that a console handler deletes, under one mutex shared by
// registering, unregistering and the handler. TConsoleEventsHeld keeps that mutex locked for its
// lifetime, so the handler's thread waits until it is gone. The mutex is recursive because a
// thread that holds events may still register or unregister names, or hold them again.
std::recursive_mutex &guard()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<std::wstring> &names()
{
    static std::vector<std::wstring> registered;
    return registered;
}

BOOL WINAPI removeAndPassOn(DWORD)
{
    const std::lock_guard lock(guard());
    for (const std::wstring &name : names()) {
        // A read-only copy is deleted only without its attribute.
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(name.c_str());
    }
    names().clear();
    // Not handled: the next handler runs, in the end the system's, which ends the program.
    return FALSE;
}

void installOnce()
{
    // The static's initializer runs once, so later registrations add no second handler.
    static const bool installed = SetConsoleCtrlHandler(removeAndPassOn, TRUE) != 0;
    (void)installed;
}

} // namespace

TRemoveOnConsoleEvent::TRemoveOnConsoleEvent(std::wstring name) : FName(std::move(name))
{
    const std::lock_guard lock(guard());
    installOnce();
    names().push_back(FName);
}

TRemoveOnConsoleEvent::~TRemoveOnConsoleEvent()
{
    const std::lock_guard lock(guard());
    std::vector<std::wstring> &registered = names();
    // The name may be gone already, since the handler clears the list.
    const auto found = std::find(registered.begin(), registered.end(), FName);
    if (found != registered.end())
        registered.erase(found);
}

TConsoleEventsHeld::TConsoleEventsHeld()
{
    guard().lock();
}

TConsoleEventsHeld::~TConsoleEventsHeld()
{
    guard().unlock();
}

bool handleConsoleEventForTest(unsigned long event)
{
    return removeAndPassOn(event) != FALSE;
}
