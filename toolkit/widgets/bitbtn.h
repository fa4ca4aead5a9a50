// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QPixmap>
#include <QPushButton>

// What a bitmap button is for. A bkClose button brings its own picture and caption, and a press
// closes its window.
enum TBitBtnKind : quint8
{
    bkCustom,
    bkClose,
};

// A push button with a picture left of its caption, 4 pixels apart, the two centred together.
//
// The glyph is a bitmap that holds two square images side by side: the left one is drawn while
// the button is enabled, the right one while it is disabled (a bitmap no wider than high is one
// image, drawn in both states). The colour of the bitmap's bottom-left pixel is transparent.
// A large glyph, the same drawn at twice its size, is drawn instead on a screen scaled above 1.
//
// A press (a click, Enter or Space while the button has the focus, or Alt with the letter marked
// by "&" in the caption) raises OnClick; a bkClose button closes its window instead. The button
// is never a default button, so Enter presses only the button that has the focus.
class TBitBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit TBitBtn(QWidget *parent = nullptr);

    QPixmap Glyph() const { return FGlyph; }
    void setGlyph(const QPixmap &glyph, const QPixmap &largeGlyph = {});

    TBitBtnKind Kind() const { return FKind; }
    // Setting bkClose gives the button the close picture and the caption "&Close".
    void setKind(TBitBtnKind kind);

signals:
    void OnClick();

protected:
    // QWidget API
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void press();

    QPixmap FGlyph;
    TBitBtnKind FKind = bkCustom;
};
