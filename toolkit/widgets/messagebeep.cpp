// SPDX-License-Identifier: MIT
#include "toolkit/widgets/messagebeep.h"

// Qt
#include <QApplication>
// C++
#include <utility>

namespace {

TBeepObserver &beepObserver()
{
    static TBeepObserver observer;
    return observer;
}

} // namespace

void MessageBeep(quint32 sound)
{
    // Qt offers one sound only; the kind matters to whoever listens.
    QApplication::beep();
    if (beepObserver())
        beepObserver()(sound);
}

void setBeepObserver(TBeepObserver observer)
{
    beepObserver() = std::move(observer);
}
