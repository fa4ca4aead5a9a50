// SPDX-License-Identifier: MIT
#include "toolkit/core/systemmessage.h"

// Qt
#include <QCoreApplication>
// C++
#include <clocale>

QString systemMessage(int error)
{
    static const bool localeTaken = [] {
        if (QCoreApplication::instance() == nullptr) {
            std::setlocale(LC_CTYPE, "");
            std::setlocale(LC_MESSAGES, "");
        }
        return true;
    }();
    Q_UNUSED(localeTaken);
    return qt_error_string(error);
}
