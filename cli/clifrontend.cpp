// SPDX-License-Identifier: MIT
#include "cli/clifrontend.h"

// C++
#include <cmath>
#include <utility>

// Makes the text front end keep existing files and shows a NaN as text, before the base class is
// given the value.
TCliFrontEnd::TCliFrontEnd(TFrontEndTexts texts) : TTextFrontEnd(std::move(texts))
{
    setReplaceMode(TReplaceMode::KeepExisting);
}

void TCliFrontEnd::setFloatValue(double value)
{
    if (std::isnan(value)) {
        setFloatText(QStringLiteral("NAN"));
        return;
    }
    TTextFrontEnd::setFloatValue(value);
}
