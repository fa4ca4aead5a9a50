// SPDX-License-Identifier: MIT
#include "toolkit/widgets/spinedit.h"

#include "toolkit/widgets/spinbutton.h"

// Qt
#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>
// C++
#include <algorithm>

TSpinEdit::TSpinEdit(QWidget *parent) : TCustomEdit(parent)
{
    FButton = new TSpinButton(this);
    FButton->setFocusControl(this);
    FButton->setOnUpClick([this](QObject *) { StepUp(this); });
    FButton->setOnDownClick([this](QObject *) { StepDown(this); });
    setText(QStringLiteral("0"));
    keepMinimumHeight();
    placeButton();
}

void TSpinEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Up)
        StepUp(this);
    else if (key == Qt::Key_Down)
        StepDown(this);
    TCustomEdit::KeyDown(key, shift);
}

void TSpinEdit::setFrame(bool frame)
{
    QLineEdit::setFrame(frame);
    placeButton();
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    TCustomEdit::resizeEvent(event);
    placeButton();
}

void TSpinEdit::changeEvent(QEvent *event)
{
    TCustomEdit::changeEvent(event);
    // Another style may inset the text by another frame width.
    if (event->type() == QEvent::StyleChange)
        placeButton();
}

void TSpinEdit::placeButton()
{
    // The layout counts the sunken border as two pixels on every side, whatever the style
    // draws, so that the pair stands in the same place on every style. Inside the border the
    // pair keeps one pixel of the client area free on the right and at the bottom; without a
    // border it stands at the right edge, one pixel below the top.
    constexpr int borderWidth = 2;
    const int border = hasFrame() ? borderWidth : 0;
    if (hasFrame())
        FButton->setGeometry(width() - border - ButtonWidth - 1, border, ButtonWidth,
                             height() - 2 * border - 1);
    else
        FButton->setGeometry(width() - ButtonWidth, 1, ButtonWidth, height() - 3);

    // The text area ends two pixels short of the pair's width from the client area's right
    // edge; the line edit measures its right margin from the style's contents rectangle.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int styleInset = width() - (contents.x() + contents.width());
    const int margin = std::max(border + ButtonWidth + 2 - styleInset, 0);
    if (textMargins().right() != margin)
        setTextMargins(0, 0, margin, 0);
}
