#include "ui/mainicon.h"

#include "toolkit/widgets/resourcepicture.h"

QIcon mainIcon()
{
    QIcon icon;
    icon.addPixmap(resourcePicture(QStringLiteral(":/tandrel/mainicon.ico")));
    return icon;
}
