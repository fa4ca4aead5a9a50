#include "toolkit/spinedit.h"

#include "toolkit/spinbutton.h"

// Qt
#include <QStyle>
#include <QStyleOptionFrame>

TSpinEdit::TSpinEdit(QWidget *parent) : TCustomEdit(parent)
{
    FButton = new TSpinButton(this);
    FButton->setFocusControl(this);
    FButton->setOnUpClick([this](QObject *) { StepUp(this); });
    FButton->setOnDownClick([this](QObject *) { StepDown(this); });
    // The text stops two pixels short of the pair.
    setTextMargins(0, 0, ButtonWidth + 2, 0);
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

void TSpinEdit::KeyPress(TKeyChar &key)
{
    if (!AcceptsChar(key))
        refuseChar(key);
    if (key != 0)
        TCustomEdit::KeyPress(key);
}

bool TSpinEdit::pasteAndCutAllowed() const
{
    return FEditorEnabled && TCustomEdit::pasteAndCutAllowed();
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    TCustomEdit::resizeEvent(event);
    placeButton();
}

void TSpinEdit::placeButton()
{
    // Inside the frame the pair keeps one pixel free on the right and at the bottom; without
    // a frame it stands at the right edge, one pixel below the top.
    if (hasFrame()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        FButton->setGeometry(width() - frame - ButtonWidth - 1, frame, ButtonWidth,
                             height() - 2 * frame - 1);
    } else {
        FButton->setGeometry(width() - ButtonWidth, 1, ButtonWidth, height() - 3);
    }
}
