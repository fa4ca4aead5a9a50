// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/beepsounds.h"

// Qt
#include <QString>

// Qt
#include <QMessageBox>

class QWidget;

// A box with the buttons Yes and No, No the default.
inline constexpr quint32 MB_YESNO = 0x04;

// What MessageBox returns for the button that closed the box.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box with the text and the caption, owned by the active window (none
// when no window is active), and returns when the user closes it. The flags are MB_OK (one OK
// button) or MB_YESNO, and at most one MB_ICON* icon; without an icon flag the box shows none.
// A box with OK alone counts any way of closing it as OK; a Yes/No box counts Escape and its
// close box as No. The box is wide enough for its title (fitTitleBar). The beep, if any, is the
// caller's.
int MessageBox(const QString &text, const QString &caption, quint32 flags);

// The toolkit's one recipe for a box: modal, owned by parent, its text shown as plain text
// (texts carry file names, which must not be read as markup), wide enough for its title.
// Returns the button that closed it, or the escape button's answer.
QMessageBox::StandardButton
execPlainBox(QMessageBox::Icon icon, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons, QWidget *parent,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Widens the box, if need be, so that a title bar shows its whole title beside the window
// icon and up to three buttons; Qt sizes a box by its text and leaves a short text's title cut.
// Call it once the box has its title.
void fitTitleBar(QMessageBox &box);
