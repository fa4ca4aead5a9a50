// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/editevents.h"

// Qt
#include <QBasicTimer>
#include <QPointer>
#include <QWidget>
// C++
#include <utility>

// The up/down button pair of a spin edit.
//
// The upper half steps up, the lower half, which begins one pixel above the upper half's lower
// edge, steps down. A half steps when the left button is released over it. Held down, it
// repeats its step 400 ms after the press and then every 100 ms while the pointer stays on it,
// never earlier.
// A left press first moves the focus into the focus control when that control has a tab stop,
// can take the focus and lacks it; no press on the pair moves the focus otherwise, not even
// into the widget that holds the pair.
class TSpinButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit TSpinButton(QWidget *parent = nullptr);

    QWidget *FocusControl() const { return FFocusControl; }
    void setFocusControl(QWidget *control) { FFocusControl = control; }

    const TNotifyEvent &OnUpClick() const { return FOnUpClick; }
    void setOnUpClick(TNotifyEvent handler) { FOnUpClick = std::move(handler); }
    const TNotifyEvent &OnDownClick() const { return FOnDownClick; }
    void setOnDownClick(TNotifyEvent handler) { FOnDownClick = std::move(handler); }

    // The two halves in the pair's own coordinates.
    QRect upRect() const;
    QRect downRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class THalf
    {
        None,
        Up,
        Down,
    };

    THalf halfAt(QPoint position) const;
    void focusControlOnPress();
    void step(THalf half);
    void release();

    QPointer<QWidget> FFocusControl;
    TNotifyEvent FOnUpClick;
    TNotifyEvent FOnDownClick;
    THalf FPressed = THalf::None;
    bool FPointerOnPressed = false;
    QBasicTimer FRepeat;
};
