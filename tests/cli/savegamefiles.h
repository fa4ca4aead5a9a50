#pragma once

#include "tests/fixtures/savegamebuilder.h"

// Qt
#include <QByteArray>

// A well-formed savegame whose located byte ends the four bytes given in file order, so that
// "\x00\x00\x00\x49" gives the byte 49 and the four bytes 49000000.
inline TSavegameBuilder savegameEndingWith(const char (&fourBytes)[5])
{
    TSavegameBuilder save;
    save.signature()
        .filler(20)
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(2)
        .block(QByteArray("\x01\x02", 2) + QByteArray(fourBytes, 4))
        .filler(10);
    return save;
}

// The same savegame cut off a few bytes behind its marker: it is located all the same, since
// the walk reads nothing past the end, and lands at namesEnd() + 39, past the end of the image.
inline TSavegameBuilder savegameCutBehindMarker()
{
    TSavegameBuilder save = savegameEndingWith("\x00\x00\x00\x49");
    save.cutAt(save.namesEnd() + 5);
    return save;
}
