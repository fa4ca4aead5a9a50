#include "tests/fixtures/modalwatch.h"

#include "toolkit/widgets/messagebox.h"

// Qt
#include <QTest>

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsTextTitleAndIcon_data();
    void showsTextTitleAndIcon();
    void ownedByTheActiveWindow();
};

void TestMessageBox::cleanup()
{
    QVERIFY2(!cancelPendingWatches(), "an expected modal widget did not come up");
}

void TestMessageBox::showsTextTitleAndIcon_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QMessageBox::Icon>("icon");

    QTest::newRow("OK alone shows no icon") << MB_OK << QMessageBox::NoIcon;
    QTest::newRow("hand shows the error icon") << (MB_OK | MB_ICONHAND) << QMessageBox::Critical;
    QTest::newRow("exclamation shows the warning icon")
        << (MB_OK | MB_ICONEXCLAMATION) << QMessageBox::Warning;
}

void TestMessageBox::showsTextTitleAndIcon()
{
    QFETCH(quint32, flags);
    QFETCH(QMessageBox::Icon, icon);

    SeenBox box;
    answerBox(box);
    QCOMPARE(MessageBox(QStringLiteral("Data not found"), QStringLiteral("TNR Error"), flags),
             IDOK);

    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Data not found"));
    QCOMPARE(box.title, QStringLiteral("TNR Error"));
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestMessageBox::ownedByTheActiveWindow()
{
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    SeenBox box;
    answerBox(box);
    MessageBox(QStringLiteral("Data not found"), QStringLiteral("TNR Error"), MB_OK);
    QCOMPARE(box.owner, &window);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
