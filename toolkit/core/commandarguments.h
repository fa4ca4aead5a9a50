// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QStringList>

// The program's arguments, the program's name first, each exactly as the system gave it: on
// POSIX the bytes of argv in the byte form of nativename.h (a file name need not be valid
// UTF-8); on Windows the wide command line, unpaired surrogates kept, since argv there holds the
// arguments only as the console's code page can spell them.
QStringList commandArguments(int argc, char *argv[]);
