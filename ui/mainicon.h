#pragma once

// Qt
#include <QIcon>

// The program's icon, the picture of MAINICON, for the application and its main window.
QIcon mainIcon();
