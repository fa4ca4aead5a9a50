// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/editevents.h"

// Qt
#include <QKeySequence>
#include <QLineEdit>
// C++
#include <utility>

class QMenu;
class TMaxLengthValidator;

// The toolkit's edit control on a line edit.
//
// Every key press first goes to KeyDown, which fires OnKeyDown. A key that types a character
// (Enter as 13, Backspace as 8, Ctrl+letter as its control character 1 to 26, printable text as
// its code) then goes to KeyPress, which the controls override to test or change it; the edit
// acts on the character as KeyPress leaves it, and drops it when it is 0. A character above 255
// is refused with the system beep. Text from an input method takes the same way, one character
// at a time.
//
// Each typed character is asked of AcceptsChar first; a refused one is dropped with the system
// beep. EditorEnabled false refuses every character but the control characters other than
// Backspace, and stops paste and cut.
//
// Paste and cut, on every path a user has (shortcuts, the context menu, the middle-click paste
// of the selection, drag and drop) and when the program calls paste() or cut(), are carried out
// only when the editor is enabled and the edit is not read-only; otherwise they are ignored
// without a sound. Copying is never blocked.
//
// OnEnter and OnExit fire when the focus moves between controls; a popup menu or a change of
// the active window leaves the control entered. When a mouse press brings the focus, OnEnter
// fires once the edit has handled that press.
class TCustomEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCustomEdit(QWidget *parent = nullptr);

    bool ReadOnly() const { return isReadOnly(); }

    // Whether characters may be typed, pasted or cut.
    bool EditorEnabled() const { return FEditorEnabled; }
    void setEditorEnabled(bool enabled) { FEditorEnabled = enabled; }

    // Asked by the key-press handling for each typed character. This edit accepts every
    // character while the editor is enabled; the controls narrow it to their own characters.
    virtual bool AcceptsChar(TKeyChar key) const;

    // Most characters that the user can enter; 0 means no limit. Text that the program sets is
    // never cut. Hides QLineEdit::setMaxLength, which must not be used on this control.
    int MaxLength() const;
    void setMaxLength(int length);

    // Whether the whole text is selected when the control gains the focus other than by a
    // left-button press on the edit itself.
    bool AutoSelect() const { return FAutoSelect; }
    void setAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }

    // Whether the Tab key stops here; a control without a tab stop still takes a click.
    bool TabStop() const;
    void setTabStop(bool tabStop);

    const TKeyEvent &OnKeyDown() const { return FOnKeyDown; }
    void setOnKeyDown(TKeyEvent handler) { FOnKeyDown = std::move(handler); }
    const TKeyPressEvent &OnKeyPress() const { return FOnKeyPress; }
    void setOnKeyPress(TKeyPressEvent handler) { FOnKeyPress = std::move(handler); }
    const TNotifyEvent &OnEnter() const { return FOnEnter; }
    void setOnEnter(TNotifyEvent handler) { FOnEnter = std::move(handler); }
    const TNotifyEvent &OnExit() const { return FOnExit; }
    void setOnExit(TNotifyEvent handler) { FOnExit = std::move(handler); }
    // Fires whenever the text changes, by the user or by the program; setting the same text
    // again does not fire it.
    const TNotifyEvent &OnChange() const { return FOnChange; }
    void setOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

public slots:
    // Hide the line edit's own, which would change the text past the gate of paste and cut.
    void paste();
    void cut();

    // Whether a key press that the platform binds to key may do what it is bound to: the keys
    // that paste or cut (Cut, and also the X11 scheme's delete-to-end and delete-line, which
    // copy what they delete) only while the editor is enabled and the edit is not read-only;
    // every other key always. The key presses are gated by this, whichever keys the platform's
    // scheme binds.
    bool allowsStandardKey(QKeySequence::StandardKey key) const;

protected:
    // Fires OnKeyDown. key is a Qt::Key; setting it to 0 consumes the key.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    // Drops a character that AcceptsChar refuses with the system beep, and fires OnKeyPress
    // for any other but 0. Overrides may change the character before they call this.
    virtual void KeyPress(TKeyChar &key);
    // Fire OnEnter and OnExit; overrides add what the control does when the focus arrives or
    // leaves.
    virtual void focusEntered();
    virtual void focusExited();
    // The gate of paste and cut: the editor enabled and the edit not read-only.
    bool pasteAndCutAllowed() const;

    // The character test of the numeric controls: Enter is refused, the other control
    // characters pass as this edit's AcceptsChar lets them, and every other character only
    // when the editor is enabled and the control's own set holds it (inCharSet).
    bool acceptsNumericChar(TKeyChar key, bool inCharSet) const;

    // Keeps the control at least as high as its font needs: the font's height, a quarter of the
    // smaller of it and the application font's height, the border and two pixels.
    void keepMinimumHeight();
    int minimumHeightForFont() const;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void typeChar(char16_t code, QKeyEvent *original);
    // Selects all unless the focus came from a left press on the edit, then fires OnEnter.
    void completeMouseEntry(Qt::MouseButton button);
    void passKey(QKeyEvent *event);
    QMenu *createContextMenu();

    TMaxLengthValidator *FMaxLength = nullptr;
    bool FAutoSelect = true;
    bool FEditorEnabled = true;
    bool FEntered = false;
    // The focus came from the mouse and the press that brought it has not been seen yet.
    bool FMouseEntryPending = false;
    bool FKeepsMinimumHeight = false;
    TKeyEvent FOnKeyDown;
    TKeyPressEvent FOnKeyPress;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    TNotifyEvent FOnChange;
};
