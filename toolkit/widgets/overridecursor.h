// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QApplication>
#include <QCursor>

// Shows a cursor over every window of the application for as long as it lives, and gives back
// the one shown before when it ends, also when an error ends its scope:
//     const TOverrideCursor wait(Qt::WaitCursor);
class TOverrideCursor
{
public:
    explicit TOverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~TOverrideCursor() { QApplication::restoreOverrideCursor(); }

    TOverrideCursor(const TOverrideCursor &) = delete;
    TOverrideCursor &operator=(const TOverrideCursor &) = delete;
};
