// SPDX-License-Identifier: MIT
#include "toolkit/widgets/resourcepicture.h"

// Qt
#include <QList>

// Wraps the compiled-in pixels in an image without copying them, so they must outlive it; the
// pixmap is converted from that image.
QImage pictureImage(const TPicture &picture)
{
    QImage image(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
                 QImage::Format_Indexed8);
    // The range's end is one past the last colour.
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colourCount));
    return image;
}

QPixmap picturePixmap(const TPicture &picture)
{
    return QPixmap::fromImage(pictureImage(picture));
}
