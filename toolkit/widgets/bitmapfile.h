#pragma once

// Qt
#include <QByteArray>
#include <QImage>

// The two picture files of the platform's resources, read here rather than by Qt's image
// reader: that one first looks through every image plugin installed, which delays the window's
// first paint by more than all of its pictures take to read.
//
// Both read device-independent bitmaps without compression, of 1, 4, 8, 24 or 32 bits per
// pixel, rows bottom-up or (in a bitmap file) top-down. Anything else, and any file that is
// cut short or whose sizes do not add up, gives a null image.

// A ".bmp" file, as an opaque image.
QImage decodeBitmapFile(const QByteArray &file);

// An ".ico" file's first image, clear where its mask is set; an image of 32 bits per pixel
// that carries alpha values takes those instead.
QImage decodeIconFile(const QByteArray &file);
