// SPDX-License-Identifier: MIT
#include "toolkit/widgets/customedit.h"

#include "toolkit/widgets/maxlengthvalidator.h"
#include "toolkit/widgets/messagebeep.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
// C++
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr char16_t CharEscape = 27;
constexpr char16_t CharDelete = 127;

bool isControlChar(char16_t code)
{
    return code < 32 || code == CharDelete;
}

// The characters a key types, as the original platform delivers them: Enter, Backspace and
// Escape as their control characters, Ctrl+letter as 1 to 26, and printable text as it comes.
// Keys that only move, delete or command (the arrows, Delete, Ctrl+Insert...) type nothing.
QString typedText(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(char16_t(CharEnter)));
    case Qt::Key_Backspace:
        return QString(QChar(char16_t(CharBackspace)));
    case Qt::Key_Escape:
        return QString(QChar(CharEscape));
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QString(QChar(char16_t(1 + event.key() - Qt::Key_A)));
        return {};
    }
    QString text = event.text();
    text.removeIf([](QChar c) { return isControlChar(c.unicode()); });
    return text;
}

// The key event that makes the edit act on a character that KeyPress put in place of the
// typed one; nothing for a control character that the edit has no action for.
std::unique_ptr<QKeyEvent> keyEventForChar(TKeyChar key)
{
    const QString text{QChar(char16_t(key))};
    if (key == CharBackspace)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                                           text);
    if (key == CharEnter)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, text);
    if (key == CharEscape)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, text);
    if (key >= 1 && key <= 26)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A + key - 1,
                                           Qt::ControlModifier, text);
    if (isControlChar(key))
        return nullptr;
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
}

// The standard keys with which the line edit brings text in or moves it to the clipboard. Besides
// Cut, the X11 keyboard scheme binds Ctrl+K (delete to the end of the line) and Ctrl+U (delete
// the whole line), both of which copy what they delete.
constexpr QKeySequence::StandardKey pasteAndCutKeys[] = {
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
};

// A popup menu or another window taking the focus does not move it between controls.
bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

QString menuText(const char *text, QKeySequence::StandardKey shortcut)
{
    const QString keys = QKeySequence(shortcut).toString(QKeySequence::NativeText);
    const QString label = QLineEdit::tr(text);
    return keys.isEmpty() ? label : label + QLatin1Char('\t') + keys;
}

} // namespace

TCustomEdit::TCustomEdit(QWidget *parent) : QLineEdit(parent)
{
    // Children are made here, not in the initialiser list: adding one sends this control an
    // event, which must find every member initialised.
    FMaxLength = new TMaxLengthValidator(this);
    setValidator(FMaxLength);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (FOnChange)
            FOnChange(this);
    });
}

int TCustomEdit::MaxLength() const
{
    return FMaxLength->limit();
}

void TCustomEdit::setMaxLength(int length)
{
    FMaxLength->setLimit(std::max(length, 0));
}

bool TCustomEdit::TabStop() const
{
    return (focusPolicy() & Qt::TabFocus) != 0;
}

void TCustomEdit::setTabStop(bool tabStop)
{
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TCustomEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (FOnKeyDown)
        FOnKeyDown(this, key, shift);
}

bool TCustomEdit::AcceptsChar(TKeyChar key) const
{
    return FEditorEnabled || (key < 32 && key != CharBackspace);
}

bool TCustomEdit::acceptsNumericChar(TKeyChar key, bool inCharSet) const
{
    if (key == CharEnter)
        return false;
    return TCustomEdit::AcceptsChar(key) && (key < 32 || inCharSet);
}

void TCustomEdit::KeyPress(TKeyChar &key)
{
    if (!AcceptsChar(key)) {
        key = 0;
        MessageBeep(MB_OK);
        return;
    }
    if (key != 0 && FOnKeyPress)
        FOnKeyPress(this, key);
}

void TCustomEdit::focusEntered()
{
    if (FOnEnter)
        FOnEnter(this);
}

void TCustomEdit::focusExited()
{
    if (FOnExit)
        FOnExit(this);
}

bool TCustomEdit::pasteAndCutAllowed() const
{
    return FEditorEnabled && !isReadOnly();
}

bool TCustomEdit::allowsStandardKey(QKeySequence::StandardKey key) const
{
    return std::find(std::begin(pasteAndCutKeys), std::end(pasteAndCutKeys), key) ==
               std::end(pasteAndCutKeys) ||
           pasteAndCutAllowed();
}

void TCustomEdit::paste()
{
    if (pasteAndCutAllowed())
        QLineEdit::paste();
}

void TCustomEdit::cut()
{
    if (pasteAndCutAllowed())
        QLineEdit::cut();
}

void TCustomEdit::keepMinimumHeight()
{
    FKeepsMinimumHeight = true;
    setMinimumHeight(minimumHeightForFont());
}

int TCustomEdit::minimumHeightForFont() const
{
    constexpr int borderHeight = 1;
    const int fontHeight = QFontMetrics(font()).height();
    const int applicationFontHeight = QFontMetrics(QApplication::font()).height();
    return fontHeight + std::min(fontHeight, applicationFontHeight) / 4 + 4 * borderHeight + 2;
}

bool TCustomEdit::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    // After the line edit's own handling, which moves the caret to a middle press and would so
    // undo the select-all.
    if (FMouseEntryPending && (event->type() == QEvent::MouseButtonPress ||
                               event->type() == QEvent::MouseButtonDblClick ||
                               event->type() == QEvent::MouseButtonRelease))
        completeMouseEntry(static_cast<QMouseEvent *>(event)->button());
    if (FKeepsMinimumHeight &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange))
        setMinimumHeight(minimumHeightForFont());
    return handled;
}

void TCustomEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    KeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    const QString typed = typedText(*event);
    if (typed.isEmpty()) {
        passKey(event);
        return;
    }
    if (typed.size() == 1) {
        typeChar(typed.front().unicode(), event);
        return;
    }
    for (QChar c : typed)
        typeChar(c.unicode(), nullptr);
    event->accept();
}

void TCustomEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Committed text is typed like keys, so that no character passes untested; a composition
    // still in progress is not shown.
    const QString committed = event->commitString();
    for (QChar c : committed)
        typeChar(c.unicode(), nullptr);
    event->accept();
}

void TCustomEdit::typeChar(char16_t code, QKeyEvent *original)
{
    if (code > 255) {
        MessageBeep(MB_OK);
        return;
    }
    TKeyChar key = TKeyChar(code);
    KeyPress(key);
    if (key == 0)
        return;
    if (original && key == code) {
        passKey(original);
        return;
    }
    const std::unique_ptr<QKeyEvent> changed = keyEventForChar(key);
    if (!changed)
        return;
    passKey(changed.get());
    if (original)
        original->setAccepted(changed->isAccepted());
}

void TCustomEdit::passKey(QKeyEvent *event)
{
    for (const QKeySequence::StandardKey key : pasteAndCutKeys) {
        if (event->matches(key) && !allowsStandardKey(key)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (FEntered && isWindowSwitch(reason)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    FEntered = true;
    if (reason == Qt::MouseFocusReason) {
        // Qt gives the focus before it delivers the press, and the focus event does not tell
        // the button; the press that follows completes the entry. Should it not arrive here
        // (a child took it), the entry completes as soon as control returns to the event loop.
        QLineEdit::focusInEvent(event);
        FMouseEntryPending = true;
        QTimer::singleShot(0, this, [this] { completeMouseEntry(Qt::NoButton); });
        return;
    }
    if (FAutoSelect)
        selectAll();
    // The line edit would select everything by itself when tabbed into; here AutoSelect
    // decides, so the line edit sees a neutral reason.
    QFocusEvent neutral(QEvent::FocusIn, Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&neutral);
    focusEntered();
}

void TCustomEdit::completeMouseEntry(Qt::MouseButton button)
{
    if (!FMouseEntryPending)
        return;
    FMouseEntryPending = false;
    // Only a left press into the edit places the caret instead of selecting.
    if (FAutoSelect && button != Qt::LeftButton)
        selectAll();
    focusEntered();
}

void TCustomEdit::focusOutEvent(QFocusEvent *event)
{
    // OnEnter comes before OnExit even when the focus leaves before the entry completes.
    completeMouseEntry(Qt::NoButton);
    QLineEdit::focusOutEvent(event);
    if (!FEntered || isWindowSwitch(event->reason()))
        return;
    FEntered = false;
    focusExited();
}

void TCustomEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *TCustomEdit::createContextMenu()
{
    // The line edit's own menu would paste and cut past the gate, so the control builds its own
    // with the same entries.
    auto *menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const bool gateOpen = pasteAndCutAllowed();
    const bool visibleSelection = hasSelectedText() && echoMode() == QLineEdit::Normal;

    QAction *action =
        menu->addAction(menuText("&Undo", QKeySequence::Undo), this, &QLineEdit::undo);
    action->setEnabled(editable && isUndoAvailable());
    action = menu->addAction(menuText("&Redo", QKeySequence::Redo), this, &QLineEdit::redo);
    action->setEnabled(editable && isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(menuText("Cu&t", QKeySequence::Cut), this, &TCustomEdit::cut);
    action->setEnabled(gateOpen && visibleSelection);
    action = menu->addAction(menuText("&Copy", QKeySequence::Copy), this, &QLineEdit::copy);
    action->setEnabled(visibleSelection);
    action = menu->addAction(menuText("&Paste", QKeySequence::Paste), this, &TCustomEdit::paste);
    action->setEnabled(gateOpen && !QGuiApplication::clipboard()->text().isEmpty());
    action = menu->addAction(QLineEdit::tr("Delete"), this, [this] {
        if (hasSelectedText())
            del();
    });
    action->setEnabled(editable && hasSelectedText());
    menu->addSeparator();
    action = menu->addAction(menuText("Select All", QKeySequence::SelectAll), this,
                             &QLineEdit::selectAll);
    action->setEnabled(!text().isEmpty() && selectedText() != text());
    return menu;
}

void TCustomEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the selection where the platform has one.
    if (event->button() == Qt::MiddleButton && !pasteAndCutAllowed()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCustomEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!pasteAndCutAllowed()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TCustomEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!pasteAndCutAllowed()) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TCustomEdit::dropEvent(QDropEvent *event)
{
    if (!pasteAndCutAllowed()) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}
