// SPDX-License-Identifier: MIT
#include "toolkit/core/systemmessage.h"

#include "toolkit/core/widepath_win.h"

// Windows
#include <windows.h>

void takeMessageLocale()
{}

// The error is a system error code (GetLastError's), which the Windows half hands on, in the
// user's language as the system has it.
QString systemMessage(int error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length > 0 ? fromWide(text, qsizetype(length)) : QString();
    LocalFree(text);
    // The system's texts end in a full stop and a line end; ours go on after them.
    message = message.trimmed();
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    if (message.isEmpty())
        message = QStringLiteral("system error %1").arg(error);
    return message;
}
