#pragma once

// Qt
#include <QString>
#include <QtGlobal>

// How to read the located byte, after the window's two hints: 49 (hexadecimal) and higher
// stuck, 40 to 48 working, anything else unknown.
enum class TVerdict
{
    Stuck,
    Working,
    Unknown,
};

TVerdict verdictOf(qint32 byte);

// "stuck animation", "working animation" or "unknown".
QString verdictFor(qint32 byte);
