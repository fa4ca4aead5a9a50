#include "toolkit/widgets/resourcepicture.h"

#include "toolkit/widgets/bitmapfile.h"

// Qt
#include <QFile>

QPixmap resourcePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return QPixmap::fromImage(decodeBitmapFile(bytes));
    if (path.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive))
        return QPixmap::fromImage(decodeIconFile(bytes));
    return {};
}
