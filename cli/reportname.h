// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// A file name as a text report shows it, so that one name stays on one line, nothing reaches a
// terminal raw and the exact name can be read back: control characters and the bytes of the name
// that are no valid UTF-8 as \xHH (a C1 control, two bytes in UTF-8, as \u00HH), a surrogate
// without its pair (a Windows name may hold one) as \uHHHH, a backslash that would read as the
// start of an escape (before a backslash, before a character shown escaped, before x and two
// hexadecimal digits or u and four) as \\, everything else as it is, so a Windows path keeps its
// separators.
QString reportName(const QString &name);

// A file name as a JSON report holds it: the bytes that are no valid UTF-8 as the text \xHH and
// a surrogate without its pair as the text \uHHHH, everything else as it is (JSON escapes the
// control characters itself). Such a name is shown only for reading; nameBytesBase64 gives its
// exact bytes.
QString jsonName(const QString &name);

// The exact bytes of a name in base64 (RFC 4648, with padding).
QString nameBytesBase64(const QString &name);
