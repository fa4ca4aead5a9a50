#pragma once

// Qt
#include <QPixmap>
#include <QString>

// A picture the program carries in its resources, read by the reader of the format its name
// ends with (".bmp", ".png"), one that Qt builds in. Unlike QPixmap(path) it never guesses the
// format from the contents, which loads every image plugin and delays the window's first paint.
// A null pixmap when the picture cannot be read.
QPixmap resourcePicture(const QString &path);
