// SPDX-License-Identifier: MIT
#pragma once

// The program's exit status.
enum TExitCode : int
{
    ExitSuccess = 0,    // every file succeeded
    ExitFileFailed = 1, // a file was not located or its copy not written
    ExitUsageError = 2, // the command line was wrong; no file was touched
};
