// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>

// The process's standard streams, by the numbers they have on every system.
constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

// Writes size bytes of UTF-8 text to the standard stream, all of them unless a write fails.
// Returns 0, or the system's error number (systemMessage) of the write that failed. On POSIX the
// bytes go to the descriptor as they are. On Windows a console is written in UTF-16
// (WriteConsoleW), so that every character shows whatever the console's code page; a pipe or a
// file gets the UTF-8 bytes as they are, with "\n" line ends.
int writeStandardStream(int stream, const char *data, qint64 size);

// Whether the standard stream is a terminal (a console on Windows), where a person reads it.
bool isStandardStreamTerminal(int stream);

// Makes sure that no file the program opens later can stand in for a standard stream it was
// started without, so that a report line never lands in a copy being written: on POSIX /dev/null
// takes each missing descriptor (input, output, error); on Windows, where files never take a
// standard stream's place, nothing needs to. Returns whether standard output was missing.
bool reserveStandardStreams();

// The system's error number for a standard stream the program was started without.
int missingStreamError();

// Lets the run go on when the reader of standard output has gone (a pipe into head, say): the
// writes fail instead of ending the program (on Windows they always do), and the report's end
// tells. The fix command uses it, so that every savegame it was given is still repaired; inspect
// ends as a filter does.
void surviveLostReader();
