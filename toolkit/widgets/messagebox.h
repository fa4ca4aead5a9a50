#pragma once

#include "toolkit/core/beepsounds.h"

// Qt
#include <QString>

// What MessageBox returns for the button that closed the box.
inline constexpr int IDOK = 1;

// Shows a modal message box with the text and the caption, owned by the active window (none
// when no window is active), and returns when the user closes it. The flags are MB_OK (one OK
// button) and at most one MB_ICON* icon; without an icon flag the box shows none. The box has
// no other button, so any way of closing it counts as OK. The beep, if any, is the caller's.
int MessageBox(const QString &text, const QString &caption, quint32 flags);
