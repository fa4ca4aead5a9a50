// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/floatconvert.h"
#include "toolkit/widgets/customedit.h"

// An edit that shows and takes one floating-point number as decimal text.
//
// The number lives only in the text. Writing Value snaps it (a magnitude below VSN becomes 0,
// and the range holds, with VSN as its tolerance, once it is at least VSN wide) and writes it in
// Format with Precision significant digits. When the focus leaves, the text is rewritten in
// that form. Changing a setting rewrites nothing until the next write or loss of focus.
class TFloatEdit : public TCustomEdit
{
    Q_OBJECT

public:
    explicit TFloatEdit(QWidget *parent = nullptr);

    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    TFloatFormat Format() const { return FFormat; }
    void setFormat(TFloatFormat format) { FFormat = format; }
    // 0 to 15; also sets VSN to 10^-precision (0 for 0). Any other precision is ignored.
    int Precision() const { return FPrecision; }
    void setPrecision(int precision);
    // Under ffGeneral and ffExponent 0 to 4, anything else stores 4; under the other formats
    // 0 to 15, anything else is ignored.
    int Digits() const { return FDigits; }
    void setDigits(int digits);
    double VSN() const { return FVSN; }
    void setVSN(double vsn) { FVSN = vsn; }

    // The text converted: 0 for an empty text or a lone sign, MinValue for a text that is no
    // number; neither snapped nor clamped.
    double Value() const;
    // Snaps the value and replaces the text, whatever ReadOnly and EditorEnabled say. A NaN
    // throws TInvalidOpError and leaves the text as it was.
    void setValue(double value);

    double SnapValue(double value) const;

    // Digits, signs, the full stop, the locale's decimal separator and the control characters
    // but Enter; with the editor disabled only the control characters but Backspace and Enter.
    bool AcceptsChar(TKeyChar key) const override;

protected:
    // After OnExit, the text is rewritten in the control's own form.
    void focusExited() override;

private:
    double FMinValue = 0;
    double FMaxValue = 0;
    TFloatFormat FFormat = ffGeneral;
    int FPrecision = 8;
    int FDigits = 3;
    double FVSN = 1e-8;
};
