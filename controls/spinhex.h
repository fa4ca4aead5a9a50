// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/spinedit.h"

// A spin edit that shows and takes a 32-bit integer as hexadecimal text.
//
// The number lives only in the text: every read of Value converts the text anew, and every
// write replaces it with upper-case hexadecimal without leading zeros. A text that is no valid
// hexadecimal number reads as MinValue. With MinValue equal to MaxValue there is no range and
// every 32-bit value written reads back unchanged.
class TSpinHex : public TSpinEdit
{
    Q_OBJECT

public:
    explicit TSpinHex(QWidget *parent = nullptr);

    // Reading does not clamp; writing clamps, then replaces the text, whatever ReadOnly and
    // EditorEnabled say.
    qint32 Value() const;
    void setValue(qint32 value);

    // Views of Value. Reading takes its low bits; writing hands the bit pattern, filled up with
    // zero bits, to Value, so -1 written as a byte shows FF.
    quint32 ValueLongword() const;
    void setValueLongword(quint32 value);
    quint8 ValueByte() const;
    void setValueByte(quint8 value);
    qint8 ValueShortInt() const;
    void setValueShortInt(qint8 value);
    quint16 ValueWord() const;
    void setValueWord(quint16 value);
    qint16 ValueSmallInt() const;
    void setValueSmallInt(qint16 value);

    // value held inside MinValue..MaxValue, lower bound first; no range when they are equal.
    qint32 ClampValue(qint32 value) const;

    // Digits, A-F, a-f and the control characters but Enter; with the editor disabled only the
    // control characters but Backspace and Enter.
    bool AcceptsChar(TKeyChar key) const override;
    // Value plus or minus Increment, wrapping around in 32 bits before the clamp; a read-only
    // control only beeps.
    void StepUp(QObject *sender) override;
    void StepDown(QObject *sender) override;

protected:
    // Typed letters become upper case before the test.
    void KeyPress(TKeyChar &key) override;
    // After OnExit, a valid text outside the range is clamped and rewritten.
    void focusExited() override;

private:
    void step(qint32 delta);
};
