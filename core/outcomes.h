// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// What a load of the locator ended with.
enum class TLoadOutcome
{
    Found,                // the byte was located; FixMe is enabled
    DataNotFound,         // the signature holds, but no marker stands in the image
    CouldNotReadFiletype, // the file is shorter than the signature
    NotASavegame,         // the signature is wrong; the window shows nothing
};

// What FixMe ended with.
enum class TPatchOutcome
{
    WriteSuccess,
    WriteFailed,
};

// The window's status line for an outcome: "Byte found", "Data not found",
// "Could not read filetype", "Write success", "Write failed"; empty for NotASavegame, where the
// status line stays as it was.
QString statusText(TLoadOutcome outcome);
QString statusText(TPatchOutcome outcome);
