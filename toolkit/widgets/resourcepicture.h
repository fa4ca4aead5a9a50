// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QImage>
#include <QPixmap>
#include <QRgb>

// A picture compiled into the program: tools/make_pictures.py draws it and writes it as C++ at
// build time, one byte a pixel indexing its own colour table, rows top-down. Its image is made
// from memory: Qt's image reader would first look through every image plugin installed, which
// delays the window's first paint by more than all of its pictures take to show.
struct TPicture
{
    int width;
    int height;
    int bytesPerLine;
    const uchar *pixels;
    const QRgb *colours;
    int colourCount;
};

// The picture as an 8-bit indexed image in its colour table, which shares the compiled-in
// pixels.
QImage pictureImage(const TPicture &picture);

QPixmap picturePixmap(const TPicture &picture);
