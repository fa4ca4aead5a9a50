// SPDX-License-Identifier: MIT
#include "toolkit/core/errors.h"

// C++
#include <new>
#include <utility>

// Stores each error's text when it is built, in UTF-16 and UTF-8, so that what() can return a
// pointer without converting; the pointer lasts no longer than the error. FUtf8 is made from
// FMessage, which must stay declared before it.
TError::TError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8())
{}

TError::TError(TFileFault fault) : TError(faultMessage(fault))
{
    // Moved only now, since the delegated constructor has read the fault for its message.
    FFault = std::move(fault);
}

const char *TError::what() const noexcept
{
    return FUtf8.constData();
}

TFileOpenError::TFileOpenError(QString message, QString reason)
    : TError(std::move(message)), FReason(std::move(reason))
{}

TFileOpenError::TFileOpenError(const TFileFault &fault)
    : TError(fault), FReason(fault.kind == TFileFault::TKind::CannotOpen ? fault.reason : QString())
{}

TInvalidOpError::TInvalidOpError() : TError(QStringLiteral("Invalid floating point operation"))
{}

QString errorText(const std::exception &error)
{
    // Asked first, so that our own text skips the locale conversion below.
    if (const auto *own = dynamic_cast<const TError *>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Out of memory");
    // Foreign errors, such as those of the C++ library, speak the locale's encoding.
    return QString::fromLocal8Bit(error.what());
}
