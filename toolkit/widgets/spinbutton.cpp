// SPDX-License-Identifier: MIT
#include "toolkit/widgets/spinbutton.h"

// Qt
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTimerEvent>

TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent)
{
    // On a press Qt focuses the first widget that takes click focus, going up from the pressed
    // one. Above the pair that is the edit it sits in, which would so be focused as though it
    // had been clicked itself, tab stop or not. The pair ends that search by taking click focus
    // on behalf of a window that is never shown, where the focus changes nothing; the press
    // handler alone decides whether the focus control gets the focus.
    auto *focusSink = new QWidget(this, Qt::Window);
    focusSink->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(focusSink);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
}

QRect TSpinButton::upRect() const
{
    return QRect(0, 0, width(), height() / 2);
}

QRect TSpinButton::downRect() const
{
    const int top = upRect().height() - 1;
    return QRect(0, top, width(), height() - top);
}

TSpinButton::THalf TSpinButton::halfAt(QPoint position) const
{
    // The lower half lies over the upper half's last row.
    if (downRect().contains(position))
        return THalf::Down;
    if (upRect().contains(position))
        return THalf::Up;
    return THalf::None;
}

void TSpinButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const auto paintHalf = [&](THalf half, QRect rect, QStyle::PrimitiveElement arrow) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = rect;
        const bool sunken = FPressed == half && FPointerOnPressed;
        option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawPrimitive(QStyle::PE_PanelButtonBevel, option);
        option.rect = rect.adjusted(3, 2, -3, -2);
        painter.drawPrimitive(arrow, option);
    };
    paintHalf(THalf::Up, upRect(), QStyle::PE_IndicatorArrowUp);
    paintHalf(THalf::Down, downRect(), QStyle::PE_IndicatorArrowDown);
}

void TSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    focusControlOnPress();
    FPressed = halfAt(event->position().toPoint());
    FPointerOnPressed = FPressed != THalf::None;
    // A coarse timer may fire 5 % early, so the first repeat could come before its time.
    if (FPressed != THalf::None)
        FRepeat.start(FirstRepeatDelay, Qt::PreciseTimer, this);
    update();
}

void TSpinButton::focusControlOnPress()
{
    QWidget *control = FFocusControl;
    if (!control || control->hasFocus() || !(control->focusPolicy() & Qt::TabFocus))
        return;
    if (!control->isEnabled() || !control->isVisible())
        return;
    control->setFocus(Qt::OtherFocusReason);
}

void TSpinButton::mouseMoveEvent(QMouseEvent *event)
{
    if (FPressed == THalf::None)
        return;
    const bool onPressed = halfAt(event->position().toPoint()) == FPressed;
    if (onPressed != FPointerOnPressed) {
        FPointerOnPressed = onPressed;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FPressed == THalf::None)
        return;
    const THalf pressed = FPressed;
    release();
    if (halfAt(event->position().toPoint()) == pressed)
        step(pressed);
}

void TSpinButton::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != FRepeat.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    FRepeat.start(RepeatInterval, Qt::PreciseTimer, this);
    if (FPointerOnPressed)
        step(FPressed);
}

void TSpinButton::hideEvent(QHideEvent *event)
{
    release();
    QWidget::hideEvent(event);
}

void TSpinButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void TSpinButton::release()
{
    FRepeat.stop();
    FPressed = THalf::None;
    FPointerOnPressed = false;
    update();
}

void TSpinButton::step(THalf half)
{
    const TNotifyEvent &handler = half == THalf::Up ? FOnUpClick : FOnDownClick;
    if (handler)
        handler(this);
}
