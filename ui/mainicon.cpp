// SPDX-License-Identifier: MIT
#include "ui/mainicon.h"

#include "toolkit/widgets/resourcepicture.h"
#include "windowpictures.h"

// Hands Qt one drawing for each size, so that it can choose rather than scale one.
QIcon mainIcon()
{
    QIcon icon;
    for (const TPicture *picture : {&mainIcon16, &mainIcon24, &mainIcon32, &mainIcon64})
        icon.addPixmap(picturePixmap(*picture));
    return icon;
}
