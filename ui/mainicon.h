// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QIcon>

// The program's icon, the picture of MAINICON, for the application and its main window: the
// drawing at each size it is drawn at (16, 24, 32 and 64 pixels, the last also the 32-pixel
// icon on a screen scaled by 2).
QIcon mainIcon();
