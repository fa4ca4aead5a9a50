// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>

// The sounds of the system beep, as the message-box icons name them. MB_OK is the default
// sound and also the flag of a box with one OK button.
inline constexpr quint32 MB_OK = 0x00;
inline constexpr quint32 MB_ICONHAND = 0x10;
inline constexpr quint32 MB_ICONQUESTION = 0x20;
inline constexpr quint32 MB_ICONEXCLAMATION = 0x30;
inline constexpr quint32 MB_ICONASTERISK = 0x40;
