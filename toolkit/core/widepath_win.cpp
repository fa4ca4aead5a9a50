// SPDX-License-Identifier: MIT
#include "toolkit/core/widepath_win.h"

// C++
#include <cwchar>
// Windows
#include <windows.h>

std::wstring toWide(const QString &text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text.utf16()), std::size_t(text.size()));
}

QString fromWide(const wchar_t *text)
{
    return fromWide(text, qsizetype(std::wcslen(text)));
}

QString fromWide(const wchar_t *text, qsizetype length)
{
    return QString(reinterpret_cast<const QChar *>(text), length);
}

std::wstring systemPath(const QString &path)
{
    std::wstring given = toWide(path);
    for (wchar_t &c : given) {
        if (c == L'/')
            c = L'\\';
    }
    // Already in the system's own form (\\?\ or a device's \\.\): nothing to add.
    if (given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0)
        return given;
    // With no buffer the call returns the length including the terminating zero, with one the
    // length without it: for C:\a first 5, then 4. A second result not below the first means the
    // path did not fit.
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return given;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return given;
    full.resize(length);
    // A share's two leading backslashes give way to the prefix: \\server\share\f becomes
    // \\?\UNC\server\share\f.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
