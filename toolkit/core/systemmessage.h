// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// The system's account of an error number ("No such file or directory"), in the user's
// language and character set. The number is the platform half's own: errno on POSIX, a system
// error code (GetLastError's) on Windows; every error the file layer carries is one of those.
//
// A program with a QCoreApplication has taken the user's whole locale at its start. The command
// line makes none, and a run that fails at nothing never needs these texts: the parts of the
// locale they are written in (messages and character set) are taken here, on the first call,
// which saves loading them on every short run. (Windows gives its texts in the user's language
// without a locale being taken.)
QString systemMessage(int error);

// Takes those parts of the locale now, where systemMessage would take them on its first call:
// for a program about to start threads, since the system's call that takes a locale may not run
// beside another thread's reading of it. Nothing on Windows.
void takeMessageLocale();
