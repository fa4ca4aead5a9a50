// SPDX-License-Identifier: MIT
#include "controls/spinhex.h"

#include "toolkit/core/hexconvert.h"
#include "toolkit/core/numericrange.h"
#include "toolkit/widgets/messagebeep.h"

TSpinHex::TSpinHex(QWidget *parent) : TSpinEdit(parent)
{}

qint32 TSpinHex::Value() const
{
    return hexToInt(text()).value_or(MinValue());
}

void TSpinHex::setValue(qint32 value)
{
    setText(intToHex(ClampValue(value)));
}

quint32 TSpinHex::ValueLongword() const
{
    return quint32(Value());
}

void TSpinHex::setValueLongword(quint32 value)
{
    // From 2147483648 up the pattern turns negative before the clamp: FFFFFFFF arrives as -1,
    // shown unchanged without a range but raised to 0 under 0..255.
    setValue(qint32(value));
}

quint8 TSpinHex::ValueByte() const
{
    return quint8(Value());
}

void TSpinHex::setValueByte(quint8 value)
{
    setValue(value);
}

qint8 TSpinHex::ValueShortInt() const
{
    // Only the low eight bits count, and their top bit is the sign: the text 1FF reads as -1, 80
    // as -128.
    return qint8(quint8(Value()));
}

void TSpinHex::setValueShortInt(qint8 value)
{
    setValue(quint8(value));
}

quint16 TSpinHex::ValueWord() const
{
    return quint16(Value());
}

void TSpinHex::setValueWord(quint16 value)
{
    setValue(value);
}

qint16 TSpinHex::ValueSmallInt() const
{
    return qint16(quint16(Value()));
}

void TSpinHex::setValueSmallInt(qint16 value)
{
    // Going through quint16 keeps the sign from filling the upper half: -2 is written as FFFE, not
    // FFFFFFFE.
    setValue(quint16(value));
}

qint32 TSpinHex::ClampValue(qint32 value) const
{
    return clampToRange(value, MinValue(), MaxValue());
}

bool TSpinHex::AcceptsChar(TKeyChar key) const
{
    return acceptsNumericChar(key, (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') ||
                                       (key >= 'a' && key <= 'f'));
}

void TSpinHex::StepUp(QObject *)
{
    step(Increment());
}

void TSpinHex::StepDown(QObject *)
{
    // Subtracting in 32 bits also wraps an Increment of -2147483648.
    step(qint32(0u - quint32(Increment())));
}

void TSpinHex::step(qint32 delta)
{
    // Asked here because setValue writes even to a read-only control.
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    // Added unsigned, as signed overflow is undefined: 7FFFFFFF plus 1 becomes -2147483648, which
    // a range 0..255 then turns into 0.
    setValue(qint32(quint32(Value()) + quint32(delta)));
}

void TSpinHex::KeyPress(TKeyChar &key)
{
    if (key >= 'a' && key <= 'z')
        key = TKeyChar(key - 'a' + 'A');
    TSpinEdit::KeyPress(key);
}

void TSpinHex::focusExited()
{
    TSpinEdit::focusExited();
    const qint32 value = Value();
    // A text inside the range is left as typed, leading zeros included; only one that the clamp
    // would change is rewritten.
    if (ClampValue(value) != value)
        setValue(value);
}
