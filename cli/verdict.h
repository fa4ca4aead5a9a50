#pragma once

// Qt
#include <QString>
#include <QtGlobal>

// How to read the located byte, after the window's two hints: 49 (hexadecimal) and higher
// "stuck animation", 40 to 48 "working animation", anything else "unknown".
QString verdictFor(qint32 byte);
