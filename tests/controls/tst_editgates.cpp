// SPDX-License-Identifier: MIT
#include "controls/floatedit.h"
#include "controls/spinhex.h"
#include "tests/fixtures/focuswindow.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QTest>
// C++
#include <optional>

namespace {

enum class TControl
{
    SpinHex,
    FloatEdit,
};

enum class TState
{
    Editable,
    EditorDisabled,
    ReadOnly,
};

} // namespace

Q_DECLARE_METATYPE(TControl)
Q_DECLARE_METATYPE(TState)
Q_DECLARE_METATYPE(QKeySequence::StandardKey)

// The keys that bring text in or take it out to the clipboard are gated alike in both numeric
// edits. Ctrl+K and Ctrl+U (delete to the end, delete the line; both copy what they delete) are
// bound by the X11 keyboard scheme only, not by the offscreen platform's: the gate is checked
// on the standard key itself, and a key press is driven wherever the scheme binds the key.
class TestEditGates : public QObject
{
    Q_OBJECT

private slots:
    void pasteAndCutKeysAreGatedInBothNumericEdits_data();
    void pasteAndCutKeysAreGatedInBothNumericEdits();
};

void TestEditGates::pasteAndCutKeysAreGatedInBothNumericEdits_data()
{
    QTest::addColumn<TControl>("control");
    QTest::addColumn<QKeySequence::StandardKey>("key");
    QTest::addColumn<TState>("state");

    const std::pair<TControl, const char *> controls[] = {{TControl::SpinHex, "hex spin edit"},
                                                          {TControl::FloatEdit, "float edit"}};
    const std::pair<QKeySequence::StandardKey, const char *> keys[] = {
        {QKeySequence::Cut, "Cut"},
        {QKeySequence::DeleteEndOfLine, "delete to the end (Ctrl+K)"},
        {QKeySequence::DeleteCompleteLine, "delete the line (Ctrl+U)"},
        {QKeySequence::Paste, "Paste"},
    };
    const std::pair<TState, const char *> states[] = {
        {TState::Editable, "works when editable"},
        {TState::EditorDisabled, "is ignored with the editor disabled"},
        {TState::ReadOnly, "is ignored when read-only"},
    };
    for (const auto &[control, controlName] : controls)
        for (const auto &[key, keyName] : keys)
            for (const auto &[state, stateName] : states)
                QTest::addRow("%s: %s %s", controlName, keyName, stateName)
                    << control << key << state;
}

void TestEditGates::pasteAndCutKeysAreGatedInBothNumericEdits()
{
    QFETCH(TControl, control);
    QFETCH(QKeySequence::StandardKey, key);
    QFETCH(TState, state);

    std::optional<TFocusWindow<TSpinHex>> hexWindow;
    std::optional<TFocusWindow<TFloatEdit>> floatWindow;
    TCustomEdit *edit = nullptr;
    if (control == TControl::SpinHex)
        edit = hexWindow.emplace().edit;
    else
        edit = floatWindow.emplace().edit;
    edit->setEditorEnabled(state != TState::EditorDisabled);
    edit->setReadOnly(state == TState::ReadOnly);
    const bool allowed = state == TState::Editable;
    QCOMPARE(edit->allowsStandardKey(key), allowed);
    // Keys that neither paste nor cut are never gated.
    QVERIFY(edit->allowsStandardKey(QKeySequence::Copy));
    QVERIFY(edit->allowsStandardKey(QKeySequence::MoveToEndOfLine));

    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        return;
    QVERIFY(QTest::qWaitForWindowActive(edit->window()));
    edit->setFocus();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("12"));
    edit->setText(QStringLiteral("345"));
    if (key == QKeySequence::DeleteEndOfLine)
        edit->home(false);
    else if (key == QKeySequence::Paste)
        edit->end(false);
    else
        edit->selectAll();
    const QKeyCombination pressed = bindings.constFirst()[0];
    QTest::keyClick(edit, pressed.key(), pressed.keyboardModifiers());

    if (!allowed) {
        QCOMPARE(edit->text(), QStringLiteral("345"));
        QCOMPARE(clipboard->text(), QStringLiteral("12"));
    } else if (key == QKeySequence::Paste) {
        QCOMPARE(edit->text(), QStringLiteral("34512"));
    } else {
        QCOMPARE(edit->text(), QString());
        QCOMPARE(clipboard->text(), QStringLiteral("345"));
    }
}

QTEST_MAIN(TestEditGates)
#include "tst_editgates.moc"
