// SPDX-License-Identifier: MIT
#include "toolkit/core/standardstreams.h"

#include "toolkit/core/widepath_win.h"

// Qt
#include <QString>
// C++
#include <algorithm>
// Windows
#include <io.h>
#include <windows.h>

namespace {

// What one call is given at most: consoles have taken no more than about 64 KB at once.
constexpr qint64 ConsolePiece = 8192;
// WriteFile takes its length as a 32-bit DWORD, so a larger size is split: 3 GiB goes out in at
// least three calls.
constexpr qint64 FilePiece = qint64(1) << 30;

HANDLE handleOf(int stream)
{
    switch (stream) {
    case StandardInput:
        return GetStdHandle(STD_INPUT_HANDLE);
    case StandardOutput:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardError:
        return GetStdHandle(STD_ERROR_HANDLE);
    default:
        // Any other descriptor of the C runtime (a report written to a file).
        return reinterpret_cast<HANDLE>(_get_osfhandle(stream));
    }
}

bool isMissing(HANDLE handle)
{
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
    // fails.
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which tells a console from a pipe or file.
    return !isMissing(handle) && GetConsoleMode(handle, &mode) != 0;
}

int writeConsole(HANDLE console, const char *data, qint64 size)
{
    // Converted as a whole before it is cut up, so that no piece starts inside a UTF-8 sequence.
    // Pieces count UTF-16 units: 20000 of them go out as 8192, 8192 and 3616 if each call takes
    // all it is given.
    const std::wstring text = toWide(QString::fromUtf8(data, qsizetype(size)));
    for (std::size_t written = 0; written < text.size();) {
        DWORD count = 0;
        const auto piece = DWORD(std::min<std::size_t>(text.size() - written, ConsolePiece));
        if (WriteConsoleW(console, text.data() + written, piece, &count, nullptr) == 0)
            return int(GetLastError());
        // A call that succeeds but takes nothing would otherwise be repeated forever.
        if (count == 0)
            return ERROR_WRITE_FAULT;
        written += count;
    }
    return 0;
}

int writeFile(HANDLE file, const char *data, qint64 size)
{
    for (qint64 written = 0; written < size;) {
        DWORD count = 0;
        const auto piece = DWORD(std::min(size - written, FilePiece));
        if (WriteFile(file, data + written, piece, &count, nullptr) == 0)
            return int(GetLastError());
        if (count == 0)
            return ERROR_WRITE_FAULT;
        // Advances by what was really taken, which may be less than the piece.
        written += count;
    }
    return 0;
}

} // namespace

int writeStandardStream(int stream, const char *data, qint64 size)
{
    const HANDLE handle = handleOf(stream);
    // Tested before the size, so that even an empty write reports a missing stream.
    if (isMissing(handle))
        return missingStreamError();
    if (size == 0)
        return 0;
    return isConsole(handle) ? writeConsole(handle, data, size) : writeFile(handle, data, size);
}

bool isStandardStreamTerminal(int stream)
{
    return isConsole(handleOf(stream));
}

bool reserveStandardStreams()
{
    return isMissing(handleOf(StandardOutput));
}

int missingStreamError()
{
    return ERROR_INVALID_HANDLE;
}

void surviveLostReader()
{}
