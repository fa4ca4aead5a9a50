// SPDX-License-Identifier: MIT
#include "toolkit/core/systemmessage.h"

// Qt
#include <QCoreApplication>
// C++
#include <clocale>

void takeMessageLocale()
{
    // The initialiser of a static local runs once, and a thread that arrives meanwhile waits for
    // it, so later calls cost next to nothing.
    static const bool localeTaken = [] {
        if (QCoreApplication::instance() == nullptr) {
            std::setlocale(LC_CTYPE, "");
            std::setlocale(LC_MESSAGES, "");
        }
        return true;
    }();
    Q_UNUSED(localeTaken);
}

QString systemMessage(int error)
{
    takeMessageLocale();
    return qt_error_string(error);
}
