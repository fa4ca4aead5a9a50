// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QRect>

class QLineEdit;

// Where the edit draws its text, in its own coordinates: its paint clips the text to the style's
// contents rectangle less the text margins.
QRect textClip(QLineEdit *edit);

// Grows an edit whose style leaves its text less room than the edit's font needs: some styles'
// frames and padding take so much of the window's designed height that the text's descenders
// and underscores would be cut off. The edit grows about its middle by what is missing, so it
// stays in its row; an edit that has room keeps its size.
void growToShowWholeLine(QLineEdit *edit);
