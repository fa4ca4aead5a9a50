// SPDX-License-Identifier: MIT
#include "tests/fixtures/beeprecorder.h"
#include "tests/fixtures/focuswindow.h"
#include "toolkit/widgets/customedit.h"

// Qt
#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>

// Sends keys, input method text and focus changes to an edit and checks its text, its selection
// and the handlers called. Tests without focus send events straight to an edit that is not shown;
// the others use a window of their own.
class TestCustomEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keysArriveAsCharacters_data();
    void keysArriveAsCharacters();
    void keyPressHandlerDecidesWhatIsTyped_data();
    void keyPressHandlerDecidesWhatIsTyped();
    void characterAbove255IsRefusedWithBeep();
    void inputMethodTextIsTypedCharacterByCharacter();
    void keyDownHandlerCanConsumeKey();
    void maxLengthLimitsOnlyTheUser_data();
    void maxLengthLimitsOnlyTheUser();
    void autoSelectDependsOnWhereFocusComesFrom_data();
    void autoSelectDependsOnWhereFocusComesFrom();
    void popupMenuAndWindowSwitchAreNoEnterOrExit();
    void changeFiresOnlyForDifferentText();

private:
    // The one thing the tests share. It is emptied before each test, so a test sees just its own
    // beeps.
    TBeepRecorder FBeeps;
};

void TestCustomEdit::init()
{
    // QTest calls this before every test and every data row. Without it the beep of one refused
    // character would still be listed when the next test expects exactly one.
    FBeeps.clear();
}

void TestCustomEdit::keysArriveAsCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("character"); // -1: the key types nothing

    const Qt::KeyboardModifiers none;
    QTest::newRow("letter as its code") << int(Qt::Key_A) << "a" << none << 97;
    // With an unknown key the character can come from the event's text alone.
    QTest::newRow("Latin-1 letter as its code") << int(Qt::Key_unknown) << "\u00e9" << none << 233;
    QTest::newRow("Enter as 13") << int(Qt::Key_Return) << "\r" << none << 13;
    QTest::newRow("keypad Enter as 13")
        << int(Qt::Key_Enter) << "\r" << Qt::KeyboardModifiers(Qt::KeypadModifier) << 13;
    QTest::newRow("Backspace as 8") << int(Qt::Key_Backspace) << "\b" << none << 8;
    QTest::newRow("Escape as 27") << int(Qt::Key_Escape) << "\x1b" << none << 27;
    // Control characters number the letters: C is the 3rd, V the 22nd, Z the 26th. The text
    // differs between these rows, once a plain letter and once the control character itself, and
    // both forms must give the same kind of result.
    QTest::newRow("Ctrl+C as 3") << int(Qt::Key_C) << "c"
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 3;
    QTest::newRow("Ctrl+V as 22") << int(Qt::Key_V) << "\x16"
                                  << Qt::KeyboardModifiers(Qt::ControlModifier) << 22;
    QTest::newRow("Ctrl+Shift+Z as 26")
        << int(Qt::Key_Z) << "Z" << (Qt::ControlModifier | Qt::ShiftModifier) << 26;
    // The event carries a text here, so the key has to be told apart by its code, not by an empty
    // text.
    QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << "\x7f" << none << -1;
    QTest::newRow("Left types nothing") << int(Qt::Key_Left) << "" << none << -1;
    QTest::newRow("Ctrl+Insert types nothing")
        << int(Qt::Key_Insert) << "" << Qt::KeyboardModifiers(Qt::ControlModifier) << -1;
    // Ctrl turns letters into control characters; a digit held with it gives nothing.
    QTest::newRow("Ctrl+1 types nothing")
        << int(Qt::Key_1) << "1" << Qt::KeyboardModifiers(Qt::ControlModifier) << -1;
}

void TestCustomEdit::keysArriveAsCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, character);

    TCustomEdit edit;
    QList<int> seen;
    // The character is passed by reference, which is how later tests change or drop it. Collecting
    // into a list also shows a second call for the same key.
    edit.setOnKeyPress([&](QObject *sender, TKeyChar &c) {
        QCOMPARE(sender, &edit);
        seen.append(c);
    });
    // Sends the press alone and with its text spelled out, as keyClick would work out a text of
    // its own.
    QTest::sendKeyEvent(QTest::Press, &edit, Qt::Key(key), text, modifiers);

    // For -1 the list must be empty, meaning that the handler was not called at all.
    QCOMPARE(seen, character < 0 ? QList<int>() : QList<int>{character});
}

void TestCustomEdit::keyPressHandlerDecidesWhatIsTyped_data()
{
    QTest::addColumn<int>("replacement");
    QTest::addColumn<QString>("shown");

    QTest::newRow("unchanged x is inserted") << int('x') << "abx";
    QTest::newRow("x changed to y inserts y") << int('y') << "aby";
    QTest::newRow("x set to 0 is dropped") << 0 << "ab";
    // The replaced character acts as if it had been typed, so 8 works as Backspace and takes the b
    // from "ab".
    QTest::newRow("x changed to 8 deletes backwards") << 8 << "a";
}

void TestCustomEdit::keyPressHandlerDecidesWhatIsTyped()
{
    QFETCH(int, replacement);
    QFETCH(QString, shown);

    TCustomEdit edit;
    // The cursor stands at the end after this, so an accepted character is added behind "ab".
    edit.setText("ab");
    edit.setOnKeyPress([&](QObject *, TKeyChar &c) {
        if (c == 'x')
            c = TKeyChar(replacement);
    });
    QTest::keyClick(&edit, 'x');

    QCOMPARE(edit.text(), shown);
    // Dropping or changing a character is the handler's decision and makes no sound, unlike a
    // refused character.
    QVERIFY(FBeeps.sounds().isEmpty());
}

// The code of U+20AC is 8364, which is above 255. The edit turns it away before the handler is
// asked.
void TestCustomEdit::characterAbove255IsRefusedWithBeep()
{
    TCustomEdit edit;
    bool handlerCalled = false;
    edit.setOnKeyPress([&](QObject *, TKeyChar &) { handlerCalled = true; });
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString("\u20ac"), Qt::NoModifier);

    QCOMPARE(edit.text(), QString());
    QCOMPARE(FBeeps.sounds(), QList<quint32>{MB_OK});
    QVERIFY(!handlerCalled);
}

void TestCustomEdit::inputMethodTextIsTypedCharacterByCharacter()
{
    TCustomEdit edit;
    QList<int> seen;
    // The handler drops the b, so two ways of losing a character are tested in one commit: one by
    // the handler, one by the edit.
    edit.setOnKeyPress([&](QObject *, TKeyChar &c) {
        seen.append(c);
        if (c == 'b')
            c = 0;
    });
    QInputMethodEvent commit;
    commit.setCommitString(QString("a\u20acbc"));
    // sendEvent returns after the event has been handled, so the results can be checked at once.
    QApplication::sendEvent(&edit, &commit);

    // U+20AC is missing from the list and accounts for the single beep; the characters after it
    // are still typed.
    QCOMPARE(seen, (QList<int>{'a', 'b', 'c'}));
    QCOMPARE(edit.text(), QString("ac"));
    QCOMPARE(FBeeps.sounds(), QList<quint32>{MB_OK});
}

void TestCustomEdit::keyDownHandlerCanConsumeKey()
{
    TCustomEdit edit;
    QList<int> keys;
    // The key is passed by reference as well. Setting it to 0 ends its handling, so no b is
    // inserted, while a and c go through.
    edit.setOnKeyDown([&](QObject *, int &key, Qt::KeyboardModifiers) {
        keys.append(key);
        if (key == Qt::Key_B)
            key = 0;
    });
    QTest::keyClicks(&edit, "abc");

    // Key codes do not depend on case: a typed "a" arrives as Qt::Key_A.
    QCOMPARE(keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
    QCOMPARE(edit.text(), QString("ac"));
}

void TestCustomEdit::maxLengthLimitsOnlyTheUser_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // With a limit of 3, "ab" has room for the c, and the d is refused.
    QTest::newRow("typing stops at the limit") << 3 << "ab"
                                               << "cd"
                                               << "abc";
    QTest::newRow("0 is no limit") << 0 << "ab"
                                   << "cd"
                                   << "abcd";
    QTest::newRow("program text is never cut") << 2 << "abcdef"
                                               << ""
                                               << "abcdef";
}

void TestCustomEdit::maxLengthLimitsOnlyTheUser()
{
    QFETCH(int, maxLength);
    QFETCH(QString, programText);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    TCustomEdit edit;
    // The limit is set before the text, so that the text the program gives meets a limit already
    // in force.
    edit.setMaxLength(maxLength);
    edit.setText(programText);
    QTest::keyClicks(&edit, typed);

    QCOMPARE(edit.text(), shown);
    // The longer text must not raise the limit either.
    QCOMPARE(edit.MaxLength(), maxLength);
}

void TestCustomEdit::autoSelectDependsOnWhereFocusComesFrom_data()
{
    // These words are matched one by one in the test. A word it does not know would be taken as a
    // middle click.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<QString>("selected");

    QTest::newRow("Tab selects all") << "tab" << true << "1234";
    QTest::newRow("program selects all") << "program" << true << "1234";
    QTest::newRow("click selects nothing") << "click" << true << "";
    QTest::newRow("right click selects all") << "right click" << true << "1234";
    QTest::newRow("middle click selects all") << "middle click" << true << "1234";
    // As when a child of the edit takes the press that focused it.
    QTest::newRow("mouse focus whose press goes elsewhere selects all")
        << "mouse focus" << true << "1234";
    QTest::newRow("Tab without AutoSelect selects nothing") << "tab" << false << "";
}

void TestCustomEdit::autoSelectDependsOnWhereFocusComesFrom()
{
    QFETCH(QString, way);
    QFETCH(bool, autoSelect);
    QFETCH(QString, selected);

    TFocusWindow<TCustomEdit> w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setText("1234");
    w.edit->setAutoSelect(autoSelect);
    // Differs from an empty selection, so a row that expects "" cannot pass when the enter handler
    // was not called.
    QString selectedOnEnter = "not entered";
    // Reads the selection inside the handler, because it must already be made when the handler
    // runs.
    w.edit->setOnEnter([&](QObject *) { selectedOnEnter = w.edit->selectedText(); });
    // Puts the focus elsewhere first, so that each of the ways below really enters the edit.
    w.other->setFocus(Qt::OtherFocusReason);

    if (way == "tab")
        QTest::keyClick(w.other, Qt::Key_Tab);
    else if (way == "program")
        w.edit->setFocus();
    else if (way == "mouse focus")
        w.edit->setFocus(Qt::MouseFocusReason);
    else if (way == "click")
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(5, w.edit->height() / 2));
    else
        QTest::mouseClick(w.edit, way == "right click" ? Qt::RightButton : Qt::MiddleButton, {},
                          QPoint(5, w.edit->height() / 2));

    QVERIFY(w.edit->hasFocus());
    // Without a press of its own the edit completes the entry in the event loop.
    QTRY_COMPARE(selectedOnEnter, selected);
    // Checked again afterwards, since the rest of a click must not change what the handler saw.
    QCOMPARE(w.edit->selectedText(), selected);
}

// Qt takes the focus away both for a popup and for a window switch. Neither may count as leaving
// the edit; moving on with Tab does.
void TestCustomEdit::popupMenuAndWindowSwitchAreNoEnterOrExit()
{
    TFocusWindow<TCustomEdit> w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QStringList events;
    w.edit->setOnEnter([&](QObject *) { events << "enter"; });
    w.edit->setOnExit([&](QObject *) { events << "exit"; });
    w.edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(events, QStringList{"enter"});

    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              w.edit->mapToGlobal(QPoint(5, 5)));
    // Returns with the menu still open, so that it can be found as the active popup and closed
    // here.
    QApplication::sendEvent(w.edit, &request);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->close();
    QVERIFY(w.edit->hasFocus());

    // A second window takes the activation away and the first gets it back, which makes the edit
    // lose and regain the focus.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.edit->hasFocus());
    // Still the single entry from the start: neither detour added an exit or a second enter.
    QCOMPARE(events, QStringList{"enter"});

    // A real exit, which also shows that the handler was working while it stayed silent.
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(events, (QStringList{"enter", "exit"}));
}

void TestCustomEdit::changeFiresOnlyForDifferentText()
{
    TCustomEdit edit;
    int changes = 0;
    edit.setOnChange([&](QObject *) { ++changes; });
    edit.setText("1");
    edit.setText("1");
    QTest::keyClick(&edit, '2');

    // The first "1" and the typed 2 count; setting "1" again leaves the text as it was and is not
    // reported.
    QCOMPARE(changes, 2);
}

QTEST_MAIN(TestCustomEdit)
#include "tst_customedit.moc"
