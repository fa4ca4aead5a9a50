#include "fuzz/fuzzfrontend.h"

// C++
#include <utility>

TFuzzFrontEnd::TFuzzFrontEnd(QString openPath, QString savePath, QString presetText)
    : TTextFrontEnd(std::move(openPath), std::move(savePath), std::move(presetText))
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
