// SPDX-License-Identifier: MIT
#include "fuzz/fuzzfrontend.h"

// C++
#include <utility>

TFuzzFrontEnd::TFuzzFrontEnd(TFrontEndTexts texts) : TTextFrontEnd(std::move(texts))
{
    // The window enables Save before it loads.
    setSaveEnabled(true);
}

bool TFuzzFrontEnd::showMessage(const QString &text, const QString &)
{
    ++FMessageCount;
    FLastMessage = text;
    return true;
}

void TFuzzFrontEnd::writeFailed(const std::exception &)
{
    ++FWriteFailures;
}
