// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QString>

// A file name as a text report shows it, so that one name stays on one line and nothing reaches
// a terminal raw: control characters and the bytes of the name that are no valid UTF-8 are
// shown as \xHH, a surrogate without its pair (a Windows name may hold one) as \uHHHH,
// everything else as it is.
QString reportName(const QString &name);

// A file name as a JSON report holds it: the bytes that are no valid UTF-8 as the text \xHH and
// a surrogate without its pair as the text \uHHHH, everything else as it is (JSON escapes the
// control characters itself).
QString jsonName(const QString &name);
