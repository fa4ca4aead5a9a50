#include "toolkit/widgets/resourcepicture.h"

// Qt
#include <QFileInfo>
#include <QImageReader>

QPixmap resourcePicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
