// SPDX-License-Identifier: MIT
#include "tests/fixtures/beeprecorder.h"
#include "toolkit/widgets/spinbutton.h"
#include "toolkit/widgets/spinedit.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// A spin edit that takes digits and records its steps and key-downs in one log.
class TRecordingSpinEdit : public TSpinEdit
{
public:
    using TSpinEdit::TSpinEdit;

    QStringList log;

    bool AcceptsChar(TKeyChar key) const override
    {
        return acceptsNumericChar(key, key >= '0' && key <= '9');
    }
    void StepUp(QObject *) override { log << "up"; }
    void StepDown(QObject *) override { log << "down"; }
};

// The window, which records the keys that its controls let through.
class TKeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

enum class TPath
{
    CtrlV,
    ShiftInsert,
    MenuPaste,
    MiddleClick,
    Drop,
    ProgramPaste,
    CtrlX,
    ShiftDelete,
    MenuCut,
    CtrlK,
    CtrlU,
    ProgramCut,
};

bool isCut(TPath path)
{
    return path == TPath::CtrlX || path == TPath::ShiftDelete || path == TPath::MenuCut ||
           path == TPath::CtrlK || path == TPath::CtrlU || path == TPath::ProgramCut;
}

// Ctrl+K and Ctrl+U delete to the end of the line and the whole line, copying what they
// delete, where the keyboard scheme binds them (X11 desktops).
QKeySequence::StandardKey lineCut(TPath path)
{
    return path == TPath::CtrlK ? QKeySequence::DeleteEndOfLine : QKeySequence::DeleteCompleteLine;
}

void triggerMenuEntry(TSpinEdit *edit, const QString &entry)
{
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &request);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(entry))
            action->trigger();
    }
    menu->close();
}

void drop(TSpinEdit *edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(edit->width() / 2, edit->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &dropped);
}

} // namespace

Q_DECLARE_METATYPE(TPath)

class TestSpinEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arrowKeysStepWhateverModifiersAreHeld_data();
    void arrowKeysStepWhateverModifiersAreHeld();
    void buttonHalvesCallTheVirtualSteps();
    void pairSitsInTheRightEndWithTheTextLeftOfIt_data();
    void pairSitsInTheRightEndWithTheTextLeftOfIt();
    void heightNeverBelowTheFontMinimum();
    void pasteAndCutAreGatedOnEveryPath_data();
    void pasteAndCutAreGatedOnEveryPath();
    void copyingIsNeverBlocked();

private:
    TKeyRecorder *FWindow = nullptr;
    TRecordingSpinEdit *FEdit = nullptr;
    TBeepRecorder FBeeps;
};

void TestSpinEdit::init()
{
    FWindow = new TKeyRecorder;
    FWindow->resize(160, 40);
    FEdit = new TRecordingSpinEdit(FWindow);
    FEdit->setGeometry(10, 10, 100, 22);
    FEdit->setOnKeyDown([this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            FEdit->log << "keydown";
    });
    FBeeps.clear();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    FEdit->setFocus();
}

void TestSpinEdit::cleanup()
{
    delete FWindow;
}

void TestSpinEdit::arrowKeysStepWhateverModifiersAreHeld_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("step");

    QTest::newRow("Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << "up";
    QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << "down";
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << "up";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << "down";
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier) << "up";
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                 << "down";
}

void TestSpinEdit::arrowKeysStepWhateverModifiersAreHeld()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, step);

    QTest::keyClick(FEdit, Qt::Key(key), modifiers);

    QCOMPARE(FEdit->log, (QStringList{step, "keydown"}));
    // The key goes on to the edit, which passes plain arrows on to the window.
    if (modifiers == Qt::NoModifier)
        QCOMPARE(FWindow->keys, QList<int>{key});
}

void TestSpinEdit::buttonHalvesCallTheVirtualSteps()
{
    TSpinButton *pair = FEdit->Button();
    QTest::mouseClick(pair, Qt::LeftButton, {}, pair->upRect().center());
    QTest::mouseClick(pair, Qt::LeftButton, {}, pair->downRect().center());

    QCOMPARE(FEdit->log, (QStringList{"up", "down"}));
}

void TestSpinEdit::pairSitsInTheRightEndWithTheTextLeftOfIt_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QRect>("pair");

    // A 90x30 control. The sunken border counts two pixels on every side: the pair stands at
    // the top of the client area and keeps one pixel of it free on the right and at the bottom.
    QTest::newRow("framed") << true << QRect(72, 2, 15, 25);
    QTest::newRow("frameless") << false << QRect(75, 1, 15, 27);
}

void TestSpinEdit::pairSitsInTheRightEndWithTheTextLeftOfIt()
{
    QFETCH(bool, frame);
    QFETCH(QRect, pair);

    // The pair follows a change of the frame as well as one of the size.
    FEdit->setFrame(!frame);
    FEdit->resize(90, 30);
    FEdit->setFrame(frame);
    FEdit->setText("1234567890ABCDEF1234567890");
    FEdit->end(false);
    // The edit scrolls its text to the caret when it paints.
    FEdit->repaint();

    QCOMPARE(FEdit->Button()->geometry(), pair);
    const QRect caret = FEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(caret.center().x() < pair.left(), qPrintable(QString::number(caret.center().x())));
}

void TestSpinEdit::heightNeverBelowTheFontMinimum()
{
    // The main window's font; the platform substitutes whatever font it has for it.
    FEdit->setFont(QFont("MS Sans Serif", 8, QFont::Bold));
    const int fontHeight = QFontMetrics(FEdit->font()).height();
    const int applicationFontHeight = QFontMetrics(QApplication::font()).height();
    const int minimum = fontHeight + std::min(fontHeight, applicationFontHeight) / 4 + 4 + 2;

    FEdit->resize(80, 5);
    QCOMPARE(FEdit->height(), minimum);
    FEdit->resize(80, minimum + 9);
    QCOMPARE(FEdit->height(), minimum + 9);

    FEdit->setFont(QFont("MS Sans Serif", 30, QFont::Bold));
    FEdit->resize(80, 5);
    QVERIFY(FEdit->height() > minimum + 9);
}

void TestSpinEdit::pasteAndCutAreGatedOnEveryPath_data()
{
    QTest::addColumn<TPath>("path");
    QTest::addColumn<bool>("editorEnabled");
    QTest::addColumn<bool>("readOnly");

    const QList<std::pair<TPath, const char *>> paths = {
        {TPath::CtrlV, "Ctrl+V"},
        {TPath::ShiftInsert, "Shift+Insert"},
        {TPath::MenuPaste, "menu Paste"},
        {TPath::MiddleClick, "middle click"},
        {TPath::Drop, "drop"},
        {TPath::ProgramPaste, "paste() from the program"},
        {TPath::CtrlX, "Ctrl+X"},
        {TPath::ShiftDelete, "Shift+Delete"},
        {TPath::MenuCut, "menu Cut"},
        {TPath::CtrlK, "Ctrl+K"},
        {TPath::CtrlU, "Ctrl+U"},
        {TPath::ProgramCut, "cut() from the program"},
    };
    for (const auto &[path, name] : paths) {
        QTest::addRow("%s works in an editable control", name) << path << true << false;
        QTest::addRow("%s ignored with the editor disabled", name) << path << false << false;
        QTest::addRow("%s ignored when read-only", name) << path << true << true;
    }
}

void TestSpinEdit::pasteAndCutAreGatedOnEveryPath()
{
    QFETCH(TPath, path);
    QFETCH(bool, editorEnabled);
    QFETCH(bool, readOnly);

    QClipboard *clipboard = QGuiApplication::clipboard();
    if (path == TPath::MiddleClick && !clipboard->supportsSelection())
        QSKIP("This platform has no selection to paste with the middle button");
    const bool lineCutKey = path == TPath::CtrlK || path == TPath::CtrlU;
    const bool lineCutBound =
        lineCutKey && QKeySequence::keyBindings(lineCut(path))
                          .contains(QKeySequence(path == TPath::CtrlK ? Qt::CTRL | Qt::Key_K
                                                                      : Qt::CTRL | Qt::Key_U));
    // Where the key is not bound it changes nothing, so only the rows that expect nothing to
    // change can run there.
    if (lineCutKey && !lineCutBound && editorEnabled && !readOnly)
        QSKIP("This keyboard scheme does not bind the key");

    clipboard->setText("12");
    if (clipboard->supportsSelection())
        clipboard->setText("12", QClipboard::Selection);
    FEdit->setText("345");
    if (path == TPath::CtrlK)
        FEdit->home(false);
    else if (isCut(path))
        FEdit->selectAll();
    else
        FEdit->end(false);
    FEdit->setEditorEnabled(editorEnabled);
    FEdit->setReadOnly(readOnly);

    switch (path) {
    case TPath::CtrlV:
        QTest::keyClick(FEdit, Qt::Key_V, Qt::ControlModifier);
        break;
    case TPath::ShiftInsert:
        QTest::keyClick(FEdit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case TPath::MenuPaste:
        triggerMenuEntry(FEdit, QLineEdit::tr("&Paste"));
        break;
    case TPath::MiddleClick:
        QTest::mouseClick(FEdit, Qt::MiddleButton, {}, QPoint(FEdit->width() - 30, 5));
        break;
    case TPath::Drop:
        drop(FEdit, "12");
        break;
    case TPath::ProgramPaste:
        FEdit->paste();
        break;
    case TPath::CtrlX:
        QTest::keyClick(FEdit, Qt::Key_X, Qt::ControlModifier);
        break;
    case TPath::ShiftDelete:
        QTest::keyClick(FEdit, Qt::Key_Delete, Qt::ShiftModifier);
        break;
    case TPath::MenuCut:
        triggerMenuEntry(FEdit, QLineEdit::tr("Cu&t"));
        break;
    case TPath::CtrlK:
        QTest::keyClick(FEdit, Qt::Key_K, Qt::ControlModifier);
        break;
    case TPath::CtrlU:
        QTest::keyClick(FEdit, Qt::Key_U, Qt::ControlModifier);
        break;
    case TPath::ProgramCut:
        // Through the meta-object, as a signal connected by name would reach it.
        QMetaObject::invokeMethod(FEdit, "cut");
        break;
    }

    const bool allowed = editorEnabled && !readOnly;
    if (!allowed)
        QCOMPARE(FEdit->text(), QString("345"));
    else if (isCut(path))
        QCOMPARE(FEdit->text(), QString());
    else
        QVERIFY2(FEdit->text().contains("12"), qPrintable(FEdit->text()));
    if (isCut(path))
        QCOMPARE(clipboard->text(), QString(allowed ? "345" : "12"));
    QVERIFY(FBeeps.sounds().isEmpty());
}

void TestSpinEdit::copyingIsNeverBlocked()
{
    QGuiApplication::clipboard()->clear();
    FEdit->setText("678");
    FEdit->setEditorEnabled(false);
    FEdit->setReadOnly(true);
    FEdit->selectAll();
    QTest::keyClick(FEdit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("678"));

    QGuiApplication::clipboard()->clear();
    triggerMenuEntry(FEdit, QLineEdit::tr("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("678"));
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
