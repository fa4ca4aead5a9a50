// SPDX-License-Identifier: MIT
#include "controls/spinhex.h"
#include "tests/fixtures/beeprecorder.h"
#include "tests/fixtures/focuswindow.h"
#include "toolkit/widgets/spinbutton.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QTest>
// C++
#include <limits>

namespace {

// Drives TSpinHex, which shows a signed 32-bit value as upper-case hexadecimal digits, through
// writes, steps, keys and focus changes. A write clamps to the range and then formats; a read
// converts the text without clamping and falls back to the lower bound when the text is no number.
// The narrower and unsigned views work on the same bits, and a step is a read, a wrapping addition
// and a clamped write. The table-driven tests pair a _data method with the method that runs once
// for each of its rows.
constexpr qint32 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint32 Int32Max = std::numeric_limits<qint32>::max();

} // namespace

// Qt Test runs the private slots in the order of their declaration. Every test builds its own
// control, so the beep recorder is the only object they share.
class TestSpinHex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newControlShowsZero();
    void writeClampsAndShowsUpperCaseHex_data();
    void writeClampsAndShowsUpperCaseHex();
    void readConvertsTheTextWithoutClamping_data();
    void readConvertsTheTextWithoutClamping();
    void viewsReadTheLowBits_data();
    void viewsReadTheLowBits();
    void viewWritesStoreTheBitPattern_data();
    void viewWritesStoreTheBitPattern();
    void stepsWrapAroundThenClamp_data();
    void stepsWrapAroundThenClamp();
    void stepsByKeyAndButtonUnlessReadOnly_data();
    void stepsByKeyAndButtonUnlessReadOnly();
    void pasteBringsItsTextUntested();
    void leavingClampsOnlyAValidTextOutsideTheRange_data();
    void leavingClampsOnlyAValidTextOutsideTheRange();
    void everyBitPatternReadsBackWithoutRange();

private:
    TBeepRecorder FBeeps;
};

// Called before every test and data row; the tests that compare recorded sounds rely on starting
// with none.
void TestSpinHex::init()
{
    FBeeps.clear();
}

void TestSpinHex::newControlShowsZero()
{
    TSpinHex hex;
    QCOMPARE(hex.text(), QString("0"));
    QCOMPARE(hex.Value(), 0);
    QCOMPARE(hex.Increment(), 1);
    QVERIFY(hex.EditorEnabled());
    QVERIFY(hex.AutoSelect());
    QVERIFY(hex.TabStop());
    // A maximum length of 0 sets no limit: the tests below show eight digits with this default.
    QCOMPARE(hex.MaxLength(), 0);
}

// The range applies only when its bounds differ; 0..0 and 5..5 let every value through. Negative
// values appear as their two's complement, so -1 has eight digits.
void TestSpinHex::writeClampsAndShowsUpperCaseHex_data()
{
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<qint32>("written");
    QTest::addColumn<QString>("shown");

    QTest::newRow("64 in 0..255 shows 40") << 0 << 255 << 64 << "40";
    QTest::newRow("255 in 0..255 shows FF") << 0 << 255 << 255 << "FF";
    QTest::newRow("256 in 0..255 shows FF") << 0 << 255 << 256 << "FF";
    QTest::newRow("-1 in 0..255 shows 0") << 0 << 255 << -1 << "0";
    QTest::newRow("-1 without range shows eight digits") << 0 << 0 << -1 << "FFFFFFFF";
    QTest::newRow("lowest without range") << 0 << 0 << Int32Min << "80000000";
    // 300 is 12C, that is 1 * 256 + 2 * 16 + 12, and it is far above both bounds.
    QTest::newRow("equal bounds 5..5 clamp nothing") << 5 << 5 << 300 << "12C";
    // With reversed bounds the lower one is decided first: 3 and 7 are below 10 and become A. Only
    // a value that passes this test, such as 12, is compared with the upper bound and becomes 5.
    QTest::newRow("3 below min 10 of 10..5 shows A") << 10 << 5 << 3 << "A";
    QTest::newRow("7 between max 5 and min 10 shows A") << 10 << 5 << 7 << "A";
    QTest::newRow("12 above min 10 of 10..5 shows 5") << 10 << 5 << 12 << "5";
}

void TestSpinHex::writeClampsAndShowsUpperCaseHex()
{
    QFETCH(qint32, min);
    QFETCH(qint32, max);
    QFETCH(qint32, written);
    QFETCH(QString, shown);

    TSpinHex hex;
    hex.setMaxValue(max);
    hex.setMinValue(min);
    hex.setValue(written);

    QCOMPARE(hex.text(), shown);
    // Ties the write to the public clamping method, so the two cannot drift apart unnoticed.
    QCOMPARE(hex.Value(), hex.ClampValue(written));
}

// The reader accepts nothing but hexadecimal digits in either case: a blank, sign or prefix makes
// the whole text invalid.
void TestSpinHex::readConvertsTheTextWithoutClamping_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint32>("value");

    // The range is 7..255, so 7 is the fallback for a text that is no number.
    QTest::newRow("empty reads MinValue") << "" << 7;
    QTest::newRow("blank inside reads MinValue") << "1 2" << 7;
    QTest::newRow("trailing blank reads MinValue") << "12 " << 7;
    QTest::newRow("sign reads MinValue") << "-1" << 7;
    QTest::newRow("prefix $ reads MinValue") << "$1F" << 7;
    QTest::newRow("prefix 0x reads MinValue") << "0x1F" << 7;
    QTest::newRow("G reads MinValue") << "1G" << 7;
    // Nine significant digits exceed 32 bits. The next row also has nine characters, but its
    // leading zeros are not counted.
    QTest::newRow("nine digits read MinValue") << "123456789" << 7;
    QTest::newRow("leading zeros do not count") << "000000001" << 1;
    QTest::newRow("lower case ff reads 255") << "ff" << 255;
    // Eight digits fill all 32 bits, and the top bit is the sign, so the text reads as a negative
    // number.
    QTest::newRow("eight Fs read -1") << "FFFFFFFF" << -1;
    QTest::newRow("1FF reads 511 unclamped") << "1FF" << 511;
}

void TestSpinHex::readConvertsTheTextWithoutClamping()
{
    QFETCH(QString, shown);
    QFETCH(qint32, value);

    TSpinHex hex;
    hex.setMaxValue(255);
    hex.setMinValue(7);
    // Setting the text directly avoids the clamping of a write, which lets 1FF stand above the
    // upper bound 255.
    hex.setText(shown);

    QCOMPARE(hex.Value(), value);
}

// Each view cuts the value to its width and reads the top bit that remains as a sign if its type
// is signed.
void TestSpinHex::viewsReadTheLowBits_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<quint32>("longword");
    QTest::addColumn<quint8>("byte");
    QTest::addColumn<qint8>("shortInt");
    QTest::addColumn<quint16>("word");
    QTest::addColumn<qint16>("smallInt");

    QTest::newRow("FFFFFFFF") << "FFFFFFFF" << 4294967295u << quint8(255) << qint8(-1)
                              << quint16(65535) << qint16(-1);
    // Bit 7 is the sign in eight bits but an ordinary bit in sixteen, so the same text gives -128
    // in one view and 128 in the other.
    QTest::newRow("80 is -128 as a short int")
        << "80" << 128u << quint8(128) << qint8(-128) << quint16(128) << qint16(128);
    QTest::newRow("FFFF is -1 as a small int")
        << "FFFF" << 65535u << quint8(255) << qint8(-1) << quint16(65535) << qint16(-1);
    // The low sixteen bits of 12345 are 2345, decimal 9029, and the low eight are 45, decimal 69.
    QTest::newRow("12345 cut to 2345 and 45")
        << "12345" << 74565u << quint8(69) << qint8(69) << quint16(9029) << qint16(9029);
    QTest::newRow("1FF above the range is not clamped")
        << "1FF" << 511u << quint8(255) << qint8(-1) << quint16(511) << qint16(511);
}

void TestSpinHex::viewsReadTheLowBits()
{
    QFETCH(QString, shown);
    QFETCH(quint32, longword);
    QFETCH(quint8, byte);
    QFETCH(qint8, shortInt);
    QFETCH(quint16, word);
    QFETCH(qint16, smallInt);

    TSpinHex hex;
    // Most of the texts lie above this bound, so a view that clamped before cutting would give a
    // different result.
    hex.setMaxValue(255);
    hex.setText(shown);

    QCOMPARE(hex.ValueLongword(), longword);
    QCOMPARE(hex.ValueByte(), byte);
    QCOMPARE(hex.ValueShortInt(), shortInt);
    QCOMPARE(hex.ValueWord(), word);
    QCOMPARE(hex.ValueSmallInt(), smallInt);
}

// A narrow view fills the upper bits with zeros instead of extending the sign: -1 as a short int
// is stored as 255, not as FFFFFFFF.
void TestSpinHex::viewWritesStoreTheBitPattern_data()
{
    QTest::addColumn<QString>("view");
    // A 64-bit column holds both the negative numbers and the unsigned ones up to 4294967295; the
    // test casts them to the type of the view.
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint32>("value");

    QTest::newRow("short int -1 shows FF") << "ShortInt" << qint64(-1) << 0 << "FF" << 255;
    QTest::newRow("small int -2 shows FFFE") << "SmallInt" << qint64(-2) << 0 << "FFFE" << 65534;
    QTest::newRow("byte 255 shows FF") << "Byte" << qint64(255) << 0 << "FF" << 255;
    QTest::newRow("word 65535 shows FFFF") << "Word" << qint64(65535) << 0 << "FFFF" << 65535;
    QTest::newRow("longword 2147483648 is the lowest value")
        << "Longword" << qint64(2147483648) << 0 << "80000000" << Int32Min;
    // The range test is signed. The pattern FFFFFFFF counts as -1, which is below 0, so the result
    // is the lower bound and not the upper one.
    QTest::newRow("longword 4294967295 counts as -1 in 0..7FFFFFFF")
        << "Longword" << qint64(4294967295) << Int32Max << "0" << 0;
}

void TestSpinHex::viewWritesStoreTheBitPattern()
{
    QFETCH(QString, view);
    QFETCH(qint64, written);
    QFETCH(qint32, max);
    QFETCH(QString, shown);
    QFETCH(qint32, value);

    TSpinHex hex;
    hex.setMaxValue(max);
    // The name in the row chooses the setter, and the last branch takes the Longword rows.
    if (view == "ShortInt")
        hex.setValueShortInt(qint8(written));
    else if (view == "SmallInt")
        hex.setValueSmallInt(qint16(written));
    else if (view == "Byte")
        hex.setValueByte(quint8(written));
    else if (view == "Word")
        hex.setValueWord(quint16(written));
    else
        hex.setValueLongword(quint32(written));

    QCOMPARE(hex.text(), shown);
    QCOMPARE(hex.Value(), value);
}

// A step starts from what the text reads as, adds or subtracts the increment in 32 bits, and
// clamps the result. The order matters near the ends of the 32-bit range.
void TestSpinHex::stepsWrapAroundThenClamp_data()
{
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<qint32>("increment");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");

    QTest::newRow("up from FF in 0..255 stays FF") << 0 << 255 << 1 << "FF" << true << "FF";
    QTest::newRow("down from 0 in 0..255 stays 0") << 0 << 255 << 1 << "0" << false << "0";
    QTest::newRow("up from an empty text gives 1") << 0 << 255 << 1 << "" << true << "1";
    // The step writes a fresh text, so the leading zeros and the lower case are lost: 00a is 10,
    // and 11 shows as B.
    QTest::newRow("up from 00a gives B") << 0 << 255 << 1 << "00a" << true << "B";
    // An unreadable text counts as the lower bound 5, so one step up gives 6.
    QTest::newRow("up from an invalid text steps from MinValue")
        << 5 << 10 << 1 << "zz" << true << "6";
    // The increment is decimal 16, hexadecimal 10, so 25 goes down to 15.
    QTest::newRow("increment 16 down from 25") << 0 << 255 << 16 << "25" << false << "15";
    QTest::newRow("up from FFFFFFFF wraps to 0") << 0 << 0 << 1 << "FFFFFFFF" << true << "0";
    QTest::newRow("up from 7FFFFFFF wraps to 80000000")
        << 0 << 0 << 1 << "7FFFFFFF" << true << "80000000";
    QTest::newRow("down from 0 wraps to FFFFFFFF") << 0 << 0 << 1 << "0" << false << "FFFFFFFF";
    // 7FFFFFFF plus 1 wraps to the lowest negative value, which is then raised to the lower bound
    // 0. The step jumps to the other end instead of stopping at the top.
    QTest::newRow("wrapped sum is clamped") << 0 << Int32Max << 1 << "7FFFFFFF" << true << "0";
}

void TestSpinHex::stepsWrapAroundThenClamp()
{
    QFETCH(qint32, min);
    QFETCH(qint32, max);
    QFETCH(qint32, increment);
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);

    TSpinHex hex;
    hex.setMaxValue(max);
    hex.setMinValue(min);
    hex.setIncrement(increment);
    hex.setText(before);
    if (up)
        hex.StepUp(nullptr);
    else
        hex.StepDown(nullptr);

    QCOMPARE(hex.text(), after);
    // Reaching a bound or starting from an invalid text is no reason to beep.
    QVERIFY(FBeeps.sounds().isEmpty());
}

void TestSpinHex::stepsByKeyAndButtonUnlessReadOnly_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("editorEnabled");
    QTest::addColumn<QString>("after");

    // The two arrays run in parallel: the text at an index is the result of the way at the same
    // index. From a start of 40 an upward step gives 41 and a downward one 3F.
    const char *ways[] = {"Up arrow", "Down arrow", "upper half", "lower half"};
    const char *stepped[] = {"41", "3F", "41", "3F"};
    // Four ways in three states give twelve rows. Disabling the editor does not stop stepping;
    // read-only does.
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("%s steps", ways[i]) << ways[i] << false << true << stepped[i];
        QTest::addRow("%s steps with the editor disabled", ways[i])
            << ways[i] << false << false << stepped[i];
        QTest::addRow("%s only beeps when read-only", ways[i]) << ways[i] << true << true << "40";
    }
}

void TestSpinHex::stepsByKeyAndButtonUnlessReadOnly()
{
    QFETCH(QString, way);
    QFETCH(bool, readOnly);
    QFETCH(bool, editorEnabled);
    QFETCH(QString, after);

    // The key presses need a control that has the focus, and the focus needs an active window.
    TFocusWindow<TSpinHex> w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setMaxValue(255);
    w.edit->setValue(64);
    w.edit->setReadOnly(readOnly);
    w.edit->setEditorEnabled(editorEnabled);
    w.edit->setFocus();
    TSpinButton *pair = w.edit->Button();

    if (way == "Up arrow")
        QTest::keyClick(w.edit, Qt::Key_Up);
    else if (way == "Down arrow")
        QTest::keyClick(w.edit, Qt::Key_Down);
    else if (way == "upper half")
        QTest::mouseClick(pair, Qt::LeftButton, {}, pair->upRect().center());
    else
        QTest::mouseClick(pair, Qt::LeftButton, {}, pair->downRect().center());

    QCOMPARE(w.edit->text(), after);
    // A refused step gives exactly one beep, a successful one none.
    QCOMPARE(FBeeps.sounds(), readOnly ? QList<quint32>{MB_OK} : QList<quint32>());
    // Read-only refuses the user's steps but not a write by the program: decimal 100 is
    // hexadecimal 64, so the new value is shown.
    if (readOnly) {
        w.edit->setValue(100);
        QCOMPARE(w.edit->text(), QString("64"));
    }
}

void TestSpinHex::pasteBringsItsTextUntested()
{
    TSpinHex hex;
    hex.setMinValue(3);
    hex.setMaxValue(255);
    QGuiApplication::clipboard()->setText("a-z");
    // With everything selected the paste replaces the initial 0 instead of being inserted beside
    // it.
    hex.selectAll();
    QTest::keyClick(&hex, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(hex.text(), QString("a-z"));
    // The pasted text is no hexadecimal number, so the read falls back to the lower bound.
    QCOMPARE(hex.Value(), 3);
}

// Leaving rewrites the text only if it is a valid number outside 0..255. Other texts stay as they
// are, an empty one included.
void TestSpinHex::leavingClampsOnlyAValidTextOutsideTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("FFF becomes FF") << "FFF"
                                    << "FF";
    QTest::newRow("100 becomes FF") << "100"
                                    << "FF";
    // Typing turns the letter into upper case, but 10 is within the range, so no rewrite removes
    // the leading zero.
    QTest::newRow("0a in the range keeps its leading zero") << "0a"
                                                            << "0A";
    QTest::newRow("empty text stays") << ""
                                      << "";
    QTest::newRow("lone digit stays") << "7"
                                      << "7";
}

void TestSpinHex::leavingClampsOnlyAValidTextOutsideTheRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    TFocusWindow<TSpinHex> w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setMaxValue(255);
    // Three digits are just enough to type numbers above FF, such as FFF.
    w.edit->setMaxLength(3);
    w.edit->setFocus();
    // Removes the initial 0, which would otherwise take up one of the three places.
    w.edit->clear();
    QTest::keyClicks(w.edit, typed);
    QString seenOnExit;
    w.edit->setOnExit([&](QObject *) { seenOnExit = w.edit->text(); });
    QTest::keyClick(w.edit, Qt::Key_Tab);

    QVERIFY(w.other->hasFocus());
    // The handler runs before the clamping, so it sees FFF where the control ends up with FF.
    QCOMPARE(seenOnExit, typed.toUpper());
    QCOMPARE(w.edit->text(), shown);
}

// Without a range every 32-bit value must survive formatting and reading unchanged, both as a
// signed and as an unsigned number.
void TestSpinHex::everyBitPatternReadsBackWithoutRange()
{
    TSpinHex hex;
    // Values where the sign changes or where the number of digits or bytes grows, such as FF and
    // 100.
    QList<qint32> values = {0, 1, -1, Int32Min, Int32Max, Int32Min + 1, 0x7F, 0x80, 0xFF, 0x100};
    // The fixed seed makes each run test the same values.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 20000; ++i)
        values << qint32(random.generate());

    for (qint32 value : values) {
        hex.setValue(value);
        // Checked by hand so that the message can name the value that failed.
        if (hex.Value() != value || hex.ValueLongword() != quint32(value))
            QFAIL(qPrintable(QString("%1 read back as %2").arg(value).arg(hex.Value())));
    }
}

QTEST_MAIN(TestSpinHex)
#include "tst_spinhex.moc"
