// SPDX-License-Identifier: MIT
#include "toolkit/widgets/customedit.h"
#include "toolkit/widgets/spinbutton.h"
#include "toolkit/widgets/spinedit.h"

// Qt
#include <QElapsedTimer>
#include <QTest>

namespace {

// A spin edit whose steps go to a list.
class TLoggingSpinEdit : public TSpinEdit
{
public:
    TLoggingSpinEdit(QStringList &steps, QWidget *parent) : TSpinEdit(parent), FSteps(steps) {}

    bool AcceptsChar(TKeyChar) const override { return true; }
    void StepUp(QObject *) override { FSteps << "up"; }
    void StepDown(QObject *) override { FSteps << "down"; }

private:
    QStringList &FSteps;
};

} // namespace

class TestSpinButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickStepsTheHalfUnderThePointer_data();
    void clickStepsTheHalfUnderThePointer();
    void releaseOffThePressedHalfDoesNotStep_data();
    void releaseOffThePressedHalfDoesNotStep();
    void heldPressRepeatsUntilReleased();
    void leftPressMovesFocusIntoTheEdit_data();
    void leftPressMovesFocusIntoTheEdit();

private:
    QWidget *FWindow = nullptr;
    QLineEdit *FOther = nullptr;
    TCustomEdit *FEdit = nullptr;
    TSpinButton *FButton = nullptr;
    TSpinEdit *FSpinEdit = nullptr;
    QStringList FSteps;
};

void TestSpinButton::init()
{
    FWindow = new QWidget;
    FWindow->resize(120, 90);
    FOther = new QLineEdit(FWindow);
    FOther->setGeometry(0, 30, 80, 22);
    FEdit = new TCustomEdit(FWindow);
    FEdit->setGeometry(0, 0, 80, 22);
    FButton = new TSpinButton(FWindow);
    FButton->setGeometry(90, 0, 15, 20);
    FButton->setFocusControl(FEdit);
    FSteps.clear();
    FButton->setOnUpClick([this](QObject *sender) {
        QCOMPARE(sender, FButton);
        FSteps << "up";
    });
    FButton->setOnDownClick([this](QObject *) { FSteps << "down"; });
    // A pair inside the edit it steps, as a spin edit holds it.
    FSpinEdit = new TLoggingSpinEdit(FSteps, FWindow);
    FSpinEdit->setGeometry(0, 60, 80, 22);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    FOther->setFocus();
}

void TestSpinButton::cleanup()
{
    delete FWindow;
}

void TestSpinButton::clickStepsTheHalfUnderThePointer_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("step");

    // A 20-pixel pair: the upper half covers rows 0 to 9, the lower half rows 9 to 19.
    QTest::newRow("top row steps up") << 0 << "up";
    QTest::newRow("row above the shared one steps up") << 8 << "up";
    QTest::newRow("shared row steps down") << 9 << "down";
    QTest::newRow("bottom row steps down") << 19 << "down";
}

void TestSpinButton::clickStepsTheHalfUnderThePointer()
{
    QFETCH(int, y);
    QFETCH(QString, step);

    QTest::mouseClick(FButton, Qt::LeftButton, {}, QPoint(7, y));

    QCOMPARE(FSteps, QStringList{step});
}

void TestSpinButton::releaseOffThePressedHalfDoesNotStep_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");

    QTest::newRow("pressed up, released on down") << QPoint(7, 2) << QPoint(7, 17);
    QTest::newRow("pressed down, released on up") << QPoint(7, 17) << QPoint(7, 2);
    QTest::newRow("released outside the pair") << QPoint(7, 2) << QPoint(40, 2);
}

void TestSpinButton::releaseOffThePressedHalfDoesNotStep()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);

    QTest::mousePress(FButton, Qt::LeftButton, {}, press);
    QTest::mouseMove(FButton, release);
    QTest::mouseRelease(FButton, Qt::LeftButton, {}, release);

    QCOMPARE(FSteps, QStringList());
}

void TestSpinButton::heldPressRepeatsUntilReleased()
{
    // When each step came, counted from before the press, so that no step can seem later than
    // it was.
    QList<qint64> stepTimes;
    QElapsedTimer held;
    FButton->setOnUpClick([&](QObject *) {
        FSteps << "up";
        stepTimes << held.elapsed();
    });
    held.start();
    QTest::mousePress(FButton, Qt::LeftButton, {}, QPoint(7, 2));
    QTest::qWait(1000);

    // The first repeat comes 400 ms after the press, then one every 100 ms. A slow machine
    // delivers them later and so fewer, but none may come before its time.
    const qsizetype repeats = stepTimes.size();
    QVERIFY2(repeats >= 2, qPrintable(QString::number(repeats)));
    for (qsizetype i = 0; i < repeats; ++i) {
        const qint64 due = TSpinButton::FirstRepeatDelay + i * TSpinButton::RepeatInterval;
        QVERIFY2(stepTimes[i] >= due, qPrintable(QString("repeat %1 came after %2 ms, before %3 ms")
                                                     .arg(i + 1)
                                                     .arg(stepTimes[i])
                                                     .arg(due)));
    }

    QTest::mouseRelease(FButton, Qt::LeftButton, {}, QPoint(7, 2));
    QCOMPARE(FSteps.size(), repeats + 1);
    QTest::qWait(300);
    QCOMPARE(FSteps.size(), repeats + 1);
    QCOMPARE(FSteps.count("up"), FSteps.size());
}

void TestSpinButton::leftPressMovesFocusIntoTheEdit_data()
{
    QTest::addColumn<bool>("pairInsideTheEdit");
    QTest::addColumn<bool>("tabStop");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("focused");

    QTest::newRow("edit with tab stop takes the focus") << false << true << Qt::LeftButton << true;
    QTest::newRow("edit without tab stop stays unfocused")
        << false << false << Qt::LeftButton << false;
    QTest::newRow("right button moves no focus") << false << true << Qt::RightButton << false;
    QTest::newRow("own pair focuses its edit with tab stop")
        << true << true << Qt::LeftButton << true;
    QTest::newRow("own pair leaves its edit without tab stop unfocused")
        << true << false << Qt::LeftButton << false;
    QTest::newRow("right button on its own pair moves no focus")
        << true << true << Qt::RightButton << false;
}

void TestSpinButton::leftPressMovesFocusIntoTheEdit()
{
    QFETCH(bool, pairInsideTheEdit);
    QFETCH(bool, tabStop);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, focused);

    TCustomEdit *edit = pairInsideTheEdit ? FSpinEdit : FEdit;
    TSpinButton *pair = pairInsideTheEdit ? FSpinEdit->Button() : FButton;
    edit->setTabStop(tabStop);
    edit->setText("12");
    QTest::mousePress(pair, button, {}, QPoint(7, 2));

    QCOMPARE(edit->hasFocus(), focused);
    QCOMPARE(FOther->hasFocus(), !focused);
    // The focus does not come from a click into the edit, so AutoSelect selects all.
    QCOMPARE(edit->selectedText(), QString(focused ? "12" : ""));
    QTest::mouseRelease(pair, button, {}, QPoint(7, 2));
    QCOMPARE(FSteps, button == Qt::LeftButton ? QStringList{"up"} : QStringList());
}

QTEST_MAIN(TestSpinButton)
#include "tst_spinbutton.moc"
