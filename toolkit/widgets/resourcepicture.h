#pragma once

// Qt
#include <QPixmap>
#include <QString>

// A picture the program carries in its resources, a bitmap (".bmp") or an icon (".ico"), read
// by the toolkit itself: Qt's image reader looks through every image plugin installed first,
// which delays the window's first paint. A null pixmap for any other file and for one that
// cannot be read.
QPixmap resourcePicture(const QString &path);
