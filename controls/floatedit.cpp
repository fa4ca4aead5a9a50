// SPDX-License-Identifier: MIT
#include "controls/floatedit.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/formatsettings.h"
#include "toolkit/core/numericrange.h"

// C++
#include <cmath>

TFloatEdit::TFloatEdit(QWidget *parent) : TCustomEdit(parent)
{
    setText(QStringLiteral("0"));
    keepMinimumHeight();
}

void TFloatEdit::setPrecision(int precision)
{
    if (precision < 0 || precision > 15)
        return;
    FPrecision = precision;
    FVSN = vsnForPrecision(precision);
}

void TFloatEdit::setDigits(int digits)
{
    if (FFormat == ffGeneral || FFormat == ffExponent)
        FDigits = digits >= 0 && digits <= 4 ? digits : 4;
    else if (digits >= 0 && digits <= 15)
        FDigits = digits;
}

double TFloatEdit::Value() const
{
    const QString shown = text();
    if (shown.isEmpty() || shown == QLatin1String("-") || shown == QLatin1String("+"))
        return 0;
    return textToFloat(shown).value_or(FMinValue);
}

void TFloatEdit::setValue(double value)
{
    const double snapped = SnapValue(value);
    setText(floatToText(snapped, {.format = FFormat, .precision = FPrecision, .digits = FDigits}));
}

double TFloatEdit::SnapValue(double value) const
{
    return snapToRange(value, FMinValue, FMaxValue, FVSN);
}

bool TFloatEdit::AcceptsChar(TKeyChar key) const
{
    // The locale's separator is tested first, whatever its code.
    if (key == formatSettings().decimalSeparator.unicode())
        return EditorEnabled();
    return acceptsNumericChar(key,
                              (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.');
}

void TFloatEdit::focusExited()
{
    TCustomEdit::focusExited();
    try {
        const double value = Value();
        const double snapped = SnapValue(value);
        setValue(std::fabs(snapped - value) >= FVSN ? snapped : value);
    } catch (const TError &) {
        // Only a NaN bound or threshold set by the program gets here; the text stays as it is
        // rather than letting the error escape the focus change.
    }
}
