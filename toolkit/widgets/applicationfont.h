// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QApplication>
#include <QFont>

// Makes a font the application's for as long as it lives, and gives the application back the
// font it had when it ends, also when an error ends its scope:
//     const TApplicationFont windowFont(font);
// Every line edit lays its first text out in the application's font before it takes the one
// it inherits, so a window whose own font is the application's while it is built loads no face
// that it never shows.
class TApplicationFont
{
public:
    explicit TApplicationFont(const QFont &font) : FPrevious(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~TApplicationFont() { QApplication::setFont(FPrevious); }

    TApplicationFont(const TApplicationFont &) = delete;
    TApplicationFont &operator=(const TApplicationFont &) = delete;

private:
    const QFont FPrevious;
};
