#pragma once

#include "toolkit/core/beepsounds.h"

// Qt
#include <QString>

class QMessageBox;

// What MessageBox returns for the button that closed the box.
inline constexpr int IDOK = 1;

// Shows a modal message box with the text and the caption, owned by the active window (none
// when no window is active), and returns when the user closes it. The flags are MB_OK (one OK
// button) and at most one MB_ICON* icon; without an icon flag the box shows none. The box has
// no other button, so any way of closing it counts as OK. The box is wide enough for its title
// (fitTitleBar). The beep, if any, is the caller's.
int MessageBox(const QString &text, const QString &caption, quint32 flags);

// Widens the box, if need be, so that a title bar shows its whole title beside the window
// icon and up to three buttons; Qt sizes a box by its text and leaves a short text's title cut.
// Call it once the box has its title.
void fitTitleBar(QMessageBox &box);
