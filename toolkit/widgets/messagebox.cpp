// SPDX-License-Identifier: MIT
#include "toolkit/widgets/messagebox.h"

// Qt
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
// C++
#include <algorithm>

namespace {

// What a title bar holds beside its title: the window icon and up to three buttons.
constexpr int TitleBarItems = 4;

constexpr quint32 IconMask = 0xF0;
constexpr quint32 ButtonsMask = 0x0F;

QMessageBox::Icon iconOf(quint32 flags)
{
    switch (flags & IconMask) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBox(const QString &text, const QString &caption, quint32 flags)
{
    QWidget *owner = QApplication::activeWindow();
    if ((flags & ButtonsMask) == MB_YESNO) {
        const QMessageBox::StandardButton answer =
            execPlainBox(iconOf(flags), caption, text, QMessageBox::Yes | QMessageBox::No, owner,
                         QMessageBox::No);
        return answer == QMessageBox::Yes ? IDYES : IDNO;
    }
    execPlainBox(iconOf(flags), caption, text, QMessageBox::Ok, owner);
    return IDOK;
}

QMessageBox::StandardButton execPlainBox(QMessageBox::Icon icon, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QWidget *parent, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    fitTitleBar(box);
    return QMessageBox::StandardButton(box.exec());
}

void fitTitleBar(QMessageBox &box)
{
    // The window manager draws the title, in a font of its own that the platform's title font
    // stands for, and in bold where it knows no better. Each item beside the title is counted
    // two and a half text heights wide with its spacing, as common title bars draw them.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    int width =
        metrics.horizontalAdvance(box.windowTitle()) + TitleBarItems * 5 * metrics.height() / 2;
    if (const QScreen *screen = box.screen())
        width = std::min(width, screen->availableGeometry().width());

    // Qt sets the box's size from its layout whenever that changes; the button row spans the
    // layout, so its minimum width holds the box open.
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (!buttons || !box.layout())
        return;
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(
        std::max(width - margins.left() - margins.right(), buttons->minimumSizeHint().width()));
}
