// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>
#include <qnamespace.h>
// C++
#include <functional>

class QObject;

// A typed character as the key-press handling sees it: its code, 0 to 255. Control keys arrive
// as their control characters (Enter 13, Backspace 8, Ctrl+A to Ctrl+Z 1 to 26).
using TKeyChar = quint8;

// The characters that the edits' tests name.
inline constexpr TKeyChar CharBackspace = 8;
inline constexpr TKeyChar CharEnter = 13;

// The events of the edit controls. Each handler receives the control that raised the event.
using TNotifyEvent = std::function<void(QObject *sender)>;
// May change the character or drop it by setting it to 0.
using TKeyPressEvent = std::function<void(QObject *sender, TKeyChar &key)>;
// key is a Qt::Key; a handler that sets it to 0 keeps the edit from acting on the key.
using TKeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;
