// SPDX-License-Identifier: MIT
#include "ui/linefit.h"

// Qt
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Gives the line edit's protected style option, as its paint uses it.
struct TLineEditStyleOption : QLineEdit
{
    using QLineEdit::initStyleOption;
};

} // namespace

QRect textClip(QLineEdit *edit)
{
    QStyleOptionFrame option;
    (edit->*&TLineEditStyleOption::initStyleOption)(&option);
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins());
}

void growToShowWholeLine(QLineEdit *edit)
{
    // The style adjusts the edit when it polishes it, which would otherwise come at the show.
    edit->ensurePolished();
    const int needed = QFontMetrics(edit->font()).height();
    // A style may pad in steps, so measure again after growing; a few steps are plenty.
    for (int step = 0; step < 4; ++step) {
        const int missing = needed - textClip(edit).height();
        if (missing <= 0)
            return;
        const QRect place = edit->geometry();
        edit->setGeometry(place.adjusted(0, -missing / 2, 0, missing - missing / 2));
    }
}
