/*
 * Keeps an error's text also as UTF-8, since what() must return bytes that outlive the call.
 */
#include "toolkit/errors.h"

// C++
#include <utility>

TError::TError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

const char *TError::what() const noexcept
{
    return FUtf8.constData();
}

TInvalidOpError::TInvalidOpError() : TError(QStringLiteral("Invalid floating point operation")) {}
