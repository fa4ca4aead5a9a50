#pragma once

// Qt
#include <QString>

// Whether the text path names the very file that the system lists under it.
//
// The dialogs, drops and arguments hand the window names as text. A name whose bytes are not
// valid UTF-8 arrives with U+FFFD in place of each bad byte, and that text, turned back into
// bytes, names another file or none. So a path is kept exactly unless one of its parts holds
// U+FFFD and its folder lists an entry of other bytes that reads as the same text.
bool isNameKeptExactly(const QString &path);
