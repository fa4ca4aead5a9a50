// SPDX-License-Identifier: MIT
#include "tests/fixtures/modalwatch.h"

#include "toolkit/core/errors.h"
#include "toolkit/widgets/application.h"

// Qt
#include <QPushButton>
#include <QTest>
// C++
#include <new>
#include <stdexcept>

// Checks how errors reach the user: shown directly, thrown by a handler in the event loop, or
// thrown before there is a window. In each case answerBox() is set up first, because the box
// blocks its caller until the watch's timer presses the button from inside the modal loop.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void errorBoxShowsTheText_data();
    void errorBoxShowsTheText();
    void handlerErrorReachesTheBox_data();
    void handlerErrorReachesTheBox();
    void startUpErrorShowsTheBoxBeforeAnyWindow();
};

// Set once for all tests; the box titles are compared with it.
void TestApplication::initTestCase()
{
    TApplication::setTitle(QStringLiteral("Tandrel"));
}

// Runs after each data row. A watch still waiting means that a box never came, and left alone it
// would answer the box of the next row.
void TestApplication::cleanup()
{
    QVERIFY2(!cancelPendingWatches(), "an expected modal widget did not come up");
}

// The rows fit one rule: a full stop is added when the last character comes after the full stop in
// code order. The slash (0x2F), digits, letters and ">" get one; the blank (0x20), "!" (0x21), ")"
// (0x29), "-" (0x2D) and the full stop itself (0x2E) do not.
void TestApplication::errorBoxShowsTheText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ends in a letter") << "Disk full"
                                      << "Disk full.";
    QTest::newRow("ends in a digit") << "Error 5"
                                     << "Error 5.";
    QTest::newRow("ends in a slash") << "Cannot open /tmp/"
                                     << "Cannot open /tmp/.";
    QTest::newRow("ends in a letter beyond ASCII") << "Kein Zugriff auf Café"
                                                   << "Kein Zugriff auf Café.";
    QTest::newRow("ends in a full stop") << "Stopped."
                                         << "Stopped.";
    QTest::newRow("ends in an exclamation mark") << "Stop!"
                                                 << "Stop!";
    QTest::newRow("ends in a parenthesis") << "Failed (x)"
                                           << "Failed (x)";
    QTest::newRow("ends in a hyphen") << "Failed -"
                                      << "Failed -";
    QTest::newRow("ends in a blank") << "Failed "
                                     << "Failed ";
    QTest::newRow("markup stays text") << "<b>x.ess</b>"
                                       << "<b>x.ess</b>.";
    // There is no last character to look at, and the text stays empty instead of becoming a lone
    // full stop.
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::errorBoxShowsTheText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    SeenBox box;
    answerBox(box);
    TApplication::ShowException(TError(message));

    QVERIFY(box.seen);
    QCOMPARE(box.text, shown);
    // Plain text has to be set on the box: with Qt's automatic format, a message holding tags such
    // as <b> would be shown as markup and the tags would vanish.
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

enum class Thrown
{
    OwnError,
    OutOfMemory,
    LibraryError,
    // Stands for a thrown value that is not a std::exception, here an int, which a handler for
    // std::exception does not catch.
    NoException,
};

void TestApplication::handlerErrorReachesTheBox_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("shown");

    QTest::newRow("own error shows its message")
        << Thrown::OwnError << "Cannot open file /saves/x.ess.";
    QTest::newRow("exhausted memory") << Thrown::OutOfMemory << "Out of memory.";
    QTest::newRow("library error shows what()") << Thrown::LibraryError << "stream broken.";
    QTest::newRow("anything else") << Thrown::NoException << "An unexpected error occurred.";
}

void TestApplication::handlerErrorReachesTheBox()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, shown);

    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Open"), &window);
    int calls = 0;
    // guarded() wraps the handler, so the exception ends there instead of passing through Qt's
    // signal code. The count is held by reference and outlives the connection's use in this test.
    QObject::connect(button, &QPushButton::clicked, &window, guarded([&calls, thrown] {
                         ++calls;
                         // No case needs a break, since each one throws.
                         switch (thrown) {
                         case Thrown::OwnError:
                             throw TFileOpenError(QStringLiteral("Cannot open file /saves/x.ess"));
                         case Thrown::OutOfMemory:
                             throw std::bad_alloc();
                         case Thrown::LibraryError:
                             throw std::runtime_error("stream broken");
                         case Thrown::NoException:
                             throw 42;
                         }
                     }));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The click comes from the event loop, where an escaping exception would end the program.
    SeenBox box;
    answerBox(box);
    bool loopWentOn = false;
    // Both timers fire once QTRY_VERIFY runs the event loop. The first presses the button and
    // stays in the handler until the box is closed; the second shows that events are still
    // delivered.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QTimer::singleShot(0, &window, [&loopWentOn] { loopWentOn = true; });
    QTRY_VERIFY(box.seen && loopWentOn);

    // One click gives one call: the handler is not tried again after its error.
    QCOMPARE(calls, 1);
    QCOMPARE(box.text, shown);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.owner, &window);
    QVERIFY(window.isVisible());
}

void TestApplication::startUpErrorShowsTheBoxBeforeAnyWindow()
{
    SeenBox box;
    answerBox(box);
    bool stepEnded = false;
    // Here no event loop of the test's own is needed: runGuarded() calls the step at once and
    // returns after the box has been answered.
    runGuarded([&stepEnded] {
        throw TFileReadError(QStringLiteral("Cannot read file x.ess"));
        stepEnded = true;
    });

    QVERIFY(box.seen);
    QVERIFY(!stepEnded);
    QCOMPARE(box.text, QStringLiteral("Cannot read file x.ess."));
    // With no window up there is nothing to own the box, and it has to appear without a parent.
    QCOMPARE(box.owner, nullptr);
}

// The application object of the program itself, not the plain one of QTEST_MAIN.
int main(int argc, char **argv)
{
    // Has to exist before the tests run, as the boxes need it and the watches' timers are its
    // children. Declared first, it is also destroyed last.
    TApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
