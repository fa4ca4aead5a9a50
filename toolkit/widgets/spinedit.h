// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/customedit.h"

class TSpinButton;

// An edit with an up/down button pair inside its right end. The pair and the Up and Down arrow
// keys call the virtual StepUp and StepDown; what a step does, and which characters may be
// typed (AcceptsChar), is left to the actual control. The range and the increment are stored
// for it: changing them neither clamps nor rewrites the text.
//
// Built on a line edit rather than QAbstractSpinBox: the controls keep their number only in their
// text, so a value read back is the value shown, and they gate every typed character themselves.
// QAbstractSpinBox owns a value of its own, fixes up and rewrites the text when it loses the
// focus and draws its own buttons, all of which these controls must not do.
class TSpinEdit : public TCustomEdit
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 15;

    explicit TSpinEdit(QWidget *parent = nullptr);

    qint32 MinValue() const { return FMinValue; }
    void setMinValue(qint32 value) { FMinValue = value; }
    qint32 MaxValue() const { return FMaxValue; }
    void setMaxValue(qint32 value) { FMaxValue = value; }
    qint32 Increment() const { return FIncrement; }
    void setIncrement(qint32 increment) { FIncrement = increment; }

    TSpinButton *Button() const { return FButton; }

    // Whether the control has its sunken border; the pair and the text area move with it.
    // Hides QLineEdit::setFrame, which must not be used on this control.
    void setFrame(bool frame);

    // Called by the button pair and the arrow keys; sender is the object that asked.
    virtual void StepUp(QObject *sender) = 0;
    virtual void StepDown(QObject *sender) = 0;

protected:
    // The Up and Down arrows step whatever modifiers are held, then OnKeyDown fires; the key
    // goes on to the edit.
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeButton();

    TSpinButton *FButton = nullptr;
    qint32 FMinValue = 0;
    qint32 FMaxValue = 0;
    qint32 FIncrement = 1;
};
