// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/beepsounds.h"

// C++
#include <functional>

// Sounds the system beep for one of the sounds in beepsounds.h. Every beep of the program goes
// through here, so that a test can hear it.
void MessageBeep(quint32 sound);

// Called with the sound of every beep from now on; an empty function stops the calls.
using TBeepObserver = std::function<void(quint32 sound)>;
void setBeepObserver(TBeepObserver observer);
