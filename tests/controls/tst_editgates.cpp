// SPDX-License-Identifier: MIT
#include "controls/floatedit.h"
#include "controls/spinhex.h"
#include "tests/fixtures/beeprecorder.h"
#include "tests/fixtures/focuswindow.h"
#include "toolkit/core/formatsettings.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QTest>
// C++
#include <optional>

namespace {

// Drives the hexadecimal spin edit and the float edit with key presses and checks what gets
// through. One test types a single character into the text "1" and compares the text, the beeps
// and the calls of OnKeyPress; the other tries the cut, delete and paste keys in three states and
// also looks at the clipboard. Each test builds the one edit its row asks for and then works
// through a TCustomEdit pointer, so both edits go through the same steps. The format settings are
// global, so they are reset around every row.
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

// What each numeric edit lets in: the characters typed, each control with its own, and the keys
// that bring text in or take it out to the clipboard, gated alike in both.
class TestEditGates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedCharactersAreInsertedOrBeeped_data();
    void typedCharactersAreInsertedOrBeeped();
    void pasteAndCutKeysAreGatedInBothNumericEdits_data();
    void pasteAndCutKeysAreGatedInBothNumericEdits();

private:
    // One recorder serves all rows, so init() has to empty it or the beeps of an earlier row would
    // be counted again.
    TBeepRecorder FBeeps;
};

void TestEditGates::init()
{
    // Qt Test calls init() before each data row, so every row starts with the default separator.
    formatSettings() = TFormatSettings();
    FBeeps.clear();
}

void TestEditGates::cleanup()
{
    // cleanup() also runs after a failed row, so a comma set as the separator does not outlive the
    // row that set it.
    formatSettings() = TFormatSettings();
}

void TestEditGates::typedCharactersAreInsertedOrBeeped_data()
{
    QTest::addColumn<TControl>("control");
    QTest::addColumn<QChar>("separator"); // the locale's decimal separator
    QTest::addColumn<bool>("editorEnabled");
    QTest::addColumn<int>("key"); // 0: the character typed as it is
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused"); // beeped, and not passed to OnKeyPress

    constexpr bool Refused = true;
    constexpr bool Taken = false;
    constexpr bool Enabled = true;
    constexpr bool Disabled = false;
    const QChar stop('.');
    const QChar comma(',');

    // Typed into the text "1" with the caret at its end.
    struct TTyped
    {
        const char *name;
        QChar separator;
        bool editorEnabled;
        int key;
        const char *text;
        // The edit's whole text afterwards, not just the new character: a typed 9 gives "19", a
        // refused one leaves "1".
        const char *shown;
        bool refused;
    };
    // The control's name leads the row name, which keeps the rows in "both" apart, as each of them
    // is added twice.
    const auto add = [](TControl control, const char *controlName, const TTyped &typed) {
        QTest::addRow("%s: %s", controlName, typed.name)
            << control << typed.separator << typed.editorEnabled << typed.key
            << QString::fromUtf8(typed.text) << QString::fromUtf8(typed.shown) << typed.refused;
    };
    // The slash and the colon are the direct neighbours of the digits in ASCII (0x2F and 0x3A
    // around 0x30 to 0x39), so a range check that is off by one fails here. Backspace counts as
    // taken although it inserts nothing, while Enter is refused.
    const TTyped both[] = {
        {"typed 0 inserted", stop, Enabled, 0, "0", "10", Taken},
        {"typed 9 inserted", stop, Enabled, 0, "9", "19", Taken},
        {"typed slash below 0 beeps", stop, Enabled, 0, "/", "1", Refused},
        {"typed colon above 9 beeps", stop, Enabled, 0, ":", "1", Refused},
        {"typed blank beeps", stop, Enabled, 0, " ", "1", Refused},
        {"typed Latin-1 e acute beeps", stop, Enabled, Qt::Key_unknown, "\u00e9", "1", Refused},
        {"typed digit beeps with the editor disabled", stop, Disabled, 0, "5", "1", Refused},
        {"Enter beeps", stop, Enabled, Qt::Key_Return, "\r", "1", Refused},
        {"Backspace deletes", stop, Enabled, Qt::Key_Backspace, "\b", "", Taken},
        {"Backspace beeps with the editor disabled", stop, Disabled, Qt::Key_Backspace, "\b", "1",
         Refused},
    };
    // "@" and "`" come right before "A" and "a", and "G" and "g" right after the last hexadecimal
    // digits, so both ends of both letter ranges are tested. Small letters are taken but appear as
    // capitals.
    const TTyped hexOnly[] = {
        {"typed A inserted", stop, Enabled, 0, "A", "1A", Taken},
        {"typed F inserted", stop, Enabled, 0, "F", "1F", Taken},
        {"typed a becomes A", stop, Enabled, 0, "a", "1A", Taken},
        {"typed f becomes F", stop, Enabled, 0, "f", "1F", Taken},
        {"typed G beeps", stop, Enabled, 0, "G", "1", Refused},
        {"typed g beeps", stop, Enabled, 0, "g", "1", Refused},
        {"typed @ below A beeps", stop, Enabled, 0, "@", "1", Refused},
        {"typed ` below a beeps", stop, Enabled, 0, "`", "1", Refused},
        {"typed minus beeps", stop, Enabled, 0, "-", "1", Refused},
        {"typed plus beeps", stop, Enabled, 0, "+", "1", Refused},
        {"typed full stop beeps", stop, Enabled, 0, ".", "1", Refused},
        {"typed a beeps with the editor disabled", stop, Disabled, 0, "a", "1", Refused},
    };
    // The gate judges the character and not the resulting text: "1+" and "1-" are let in although
    // they are not numbers. The full stop is taken under either separator, the comma only when it
    // is the separator.
    const TTyped floatOnly[] = {
        {"typed plus inserted", stop, Enabled, 0, "+", "1+", Taken},
        {"typed minus inserted", stop, Enabled, 0, "-", "1-", Taken},
        {"typed full stop inserted", stop, Enabled, 0, ".", "1.", Taken},
        {"typed comma beeps under a full stop", stop, Enabled, 0, ",", "1", Refused},
        {"typed comma inserted under a comma", comma, Enabled, 0, ",", "1,", Taken},
        {"typed full stop inserted under a comma", comma, Enabled, 0, ".", "1.", Taken},
        {"typed star beeps", stop, Enabled, 0, "*", "1", Refused},
        {"typed e beeps", stop, Enabled, 0, "e", "1", Refused},
        {"typed E beeps", stop, Enabled, 0, "E", "1", Refused},
        {"typed minus beeps with the editor disabled", stop, Disabled, 0, "-", "1", Refused},
        {"typed separator beeps with the editor disabled", comma, Disabled, 0, ",", "1", Refused},
    };
    for (const TTyped &typed : both) {
        add(TControl::SpinHex, "hex spin edit", typed);
        add(TControl::FloatEdit, "float edit", typed);
    }
    for (const TTyped &typed : hexOnly)
        add(TControl::SpinHex, "hex spin edit", typed);
    for (const TTyped &typed : floatOnly)
        add(TControl::FloatEdit, "float edit", typed);
}

void TestEditGates::typedCharactersAreInsertedOrBeeped()
{
    QFETCH(TControl, control);
    QFETCH(QChar, separator);
    QFETCH(bool, editorEnabled);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, refused);

    // Set before the edit is built, so the row's separator holds from the start of the edit's
    // life.
    formatSettings().decimalSeparator = separator;
    // Only one of the two windows is built. Both variables live until the method ends, so the
    // plain pointer below stays valid throughout.
    std::optional<TFocusWindow<TSpinHex>> hexWindow;
    std::optional<TFocusWindow<TFloatEdit>> floatWindow;
    TCustomEdit *edit = nullptr;
    if (control == TControl::SpinHex) {
        edit = hexWindow.emplace().edit;
        hexWindow->edit->setValue(1);
    } else {
        edit = floatWindow.emplace().edit;
        floatWindow->edit->setValue(1);
    }
    // A widget gets the keyboard focus only in an active window, so this wait has to come before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowActive(edit->window()));
    edit->setEditorEnabled(editorEnabled);
    edit->setFocus();
    // Puts the caret behind the "1" and selects nothing. Were the "1" selected, a typed 9 would
    // replace it and give "9" where "19" is expected.
    edit->end(false);
    QList<int> passed;
    edit->setOnKeyPress([&](QObject *, TKeyChar &c) { passed << c; });

    // For a plain character keyClick() works out the key itself. The other rows give both key and
    // text, such as Backspace with "\b" or the "é", which is not an ASCII character.
    if (key == 0)
        QTest::keyClick(edit, text.front().toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(edit->text(), shown);
    // A refusal must beep exactly once, and a character that is taken must not beep at all.
    QCOMPARE(FBeeps.sounds(), refused ? QList<quint32>{MB_OK} : QList<quint32>());
    // Backspace reaches OnKeyPress as well, so every row that is not refused expects one call.
    QCOMPARE(passed.size(), refused ? 0 : 1);
    // The character handed to OnKeyPress is the one inserted, a hexadecimal letter in upper case.
    if (!refused && key == 0)
        QCOMPARE(QChar(passed.front()), shown.back());
}

// Ctrl+K and Ctrl+U (delete to the end, delete the line; both copy what they delete) are bound by
// the X11 keyboard scheme only, not by the offscreen platform's: the gate is checked on the
// standard key itself, and a key press is driven wherever the scheme binds the key.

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
    // Two controls, four keys and three states make 24 rows, with names such as "float edit: Paste
    // is ignored when read-only".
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
    // At most one of the two switches blocks the edit in a row, so each has to close the gate by
    // itself.
    edit->setEditorEnabled(state != TState::EditorDisabled);
    edit->setReadOnly(state == TState::ReadOnly);
    const bool allowed = state == TState::Editable;
    // Asking the gate directly gives every row a result, even where the platform binds no key to
    // the action.
    QCOMPARE(edit->allowsStandardKey(key), allowed);
    // Keys that neither paste nor cut are never gated.
    QVERIFY(edit->allowsStandardKey(QKeySequence::Copy));
    QVERIFY(edit->allowsStandardKey(QKeySequence::MoveToEndOfLine));

    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    // Without a binding there is no key to press, and the row passes on the gate checks above.
    if (bindings.isEmpty())
        return;
    QVERIFY(QTest::qWaitForWindowActive(edit->window()));
    edit->setFocus();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard and the edit start with different texts, so it shows whether anything moved
    // either way.
    clipboard->setText(QStringLiteral("12"));
    edit->setText(QStringLiteral("345"));
    // The caret or selection is chosen so that the three deleting keys end alike: from the start
    // of the line, Ctrl+K removes all of "345", and Cut needs the text selected. Paste goes in at
    // the end and turns "345" into "34512".
    if (key == QKeySequence::DeleteEndOfLine)
        edit->home(false);
    else if (key == QKeySequence::Paste)
        edit->end(false);
    else
        edit->selectAll();
    // Takes the first key combination of the first binding, which is enough for a shortcut of one
    // key press.
    const QKeyCombination pressed = bindings.constFirst()[0];
    QTest::keyClick(edit, pressed.key(), pressed.keyboardModifiers());

    if (!allowed) {
        QCOMPARE(edit->text(), QStringLiteral("345"));
        // A blocked cut must not copy either, so the clipboard has to keep its "12".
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
