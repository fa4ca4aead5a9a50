// SPDX-License-Identifier: MIT
#include "tests/fixtures/modalwatch.h"

#include "toolkit/widgets/messagebox.h"

// Qt
#include <QFontDatabase>
#include <QTest>

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsTextTitleAndIcon_data();
    void showsTextTitleAndIcon();
    void yesNoBoxAnswersWithTheButtonPressed_data();
    void yesNoBoxAnswersWithTheButtonPressed();
    void ownedByTheActiveWindow();
    void wideEnoughForTitleAndText_data();
    void wideEnoughForTitleAndText();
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

void TestMessageBox::yesNoBoxAnswersWithTheButtonPressed_data()
{
    QTest::addColumn<QString>("press"); // a button, or "Escape"
    QTest::addColumn<int>("answer");

    QTest::newRow("Yes") << "Yes" << IDYES;
    QTest::newRow("No") << "No" << IDNO;
    QTest::newRow("Escape counts as No") << "Escape" << IDNO;
    QTest::newRow("Enter presses the default No") << "Enter" << IDNO;
}

void TestMessageBox::yesNoBoxAnswersWithTheButtonPressed()
{
    QFETCH(QString, press);
    QFETCH(int, answer);

    SeenBox seen;
    whenModal<QMessageBox>(
        [&](QMessageBox *box) {
            seen.seen = true;
            seen.buttons = box->standardButtons();
            seen.icon = box->icon();
            if (press == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::mouseClick(
                    box->button(press == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No),
                    Qt::LeftButton);
        },
        "the Yes/No box");
    QCOMPARE(MessageBox(QStringLiteral("Replace it?"), QStringLiteral("Tandrel"),
                        MB_YESNO | MB_ICONQUESTION),
             answer);
    QVERIFY(seen.seen);
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.icon, QMessageBox::Question);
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

void TestMessageBox::wideEnoughForTitleAndText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("the locator's box with a short text") << "TNR Error"
                                                         << "Data not found";
    QTest::newRow("the application's box with a short text") << "Tandrel"
                                                             << "Disk full.";
    QTest::newRow("a text longer than the title")
        << "TNR Error"
        << "Cannot open file /tmp/Save 12.ess: Permission denied.";
}

void TestMessageBox::wideEnoughForTitleAndText()
{
    QFETCH(QString, title);
    QFETCH(QString, text);

    int boxWidth = 0;
    int textWidth = 0;
    int textAdvance = 1;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        boxWidth = box->width();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            textWidth = label->width();
            textAdvance = label->fontMetrics().horizontalAdvance(text);
        }
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox(text, title, MB_OK);

    // A title bar shows the title, bold at most, in the platform's title font, beside the
    // window icon and three buttons, each at least as wide as that font's text is high.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleBar = titleMetrics.horizontalAdvance(title) + 4 * titleMetrics.height();
    QVERIFY2(boxWidth >= titleBar,
             qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(titleBar)));
    QVERIFY2(textWidth >= textAdvance,
             qPrintable(QStringLiteral("%1 < %2").arg(textWidth).arg(textAdvance)));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
