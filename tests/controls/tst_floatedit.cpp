// SPDX-License-Identifier: MIT
#include "controls/floatedit.h"
#include "tests/fixtures/beeprecorder.h"
#include "tests/fixtures/focuswindow.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/formatsettings.h"

// Qt
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTest>
// C++
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Drives TFloatEdit through its setters, key presses and focus changes, then checks the text it
// shows and the number it reads back. The table-driven tests come in pairs: a _data method fills
// the rows, and its partner runs once per row, fetching the columns by name. A write snaps the
// number to zero or to the range and then formats it, a read converts the text as it stands, and
// leaving the control does a read followed by a write. The format settings are shared by the whole
// program, so they are reset around every row.
constexpr double Infinity = std::numeric_limits<double>::infinity();
// Marks a row that keeps the threshold that its precision sets.
constexpr double ThresholdOfPrecision = -1;

} // namespace

// addColumn and QFETCH handle their values through Qt's meta-type system, so the enum is
// registered for the format column.
Q_DECLARE_METATYPE(TFloatFormat)

class TestFloatEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newControlShowsZero();
    void writeSnapsAndShowsTheText_data();
    void writeSnapsAndShowsTheText();
    void nanWriteThrowsAndKeepsTheText();
    void readConvertsTheText_data();
    void readConvertsTheText();
    void precisionSetsTheThreshold_data();
    void precisionSetsTheThreshold();
    void digitsDependOnTheFormat_data();
    void digitsDependOnTheFormat();
    void pasteAndCutFollowTheEditor();
    void leavingRewritesTheText_data();
    void leavingRewritesTheText();
    void leavingWithANaNBoundKeepsTheText();
    void heightNeverBelowTheFontMinimum();
    void shownTextIsStableAtPrecision12();

private:
    // One recorder serves the whole test object, so init() has to empty it, or a beep from one
    // test would count in the next.
    TBeepRecorder FBeeps;
};

// Qt Test calls this before each test function and again before each data row, so no row depends
// on the one before it.
void TestFloatEdit::init()
{
    // The call gives access to the shared settings themselves, so assigning a default object
    // resets them for every control.
    formatSettings() = TFormatSettings();
    FBeeps.clear();
}

// Runs even when a comparison has failed and ended the test early, so a comma set as decimal
// separator cannot leak into later tests.
void TestFloatEdit::cleanup()
{
    formatSettings() = TFormatSettings();
}

void TestFloatEdit::newControlShowsZero()
{
    TFloatEdit edit;
    QCOMPARE(edit.text(), QString("0"));
    QCOMPARE(edit.Value(), 0.0);
    QCOMPARE(edit.Precision(), 8);
    // The default threshold follows from the default precision of 8: ten to the power of -8.
    QCOMPARE(edit.VSN(), 1e-8);
    QCOMPARE(edit.Digits(), 3);
    QCOMPARE(edit.Format(), ffGeneral);
    QVERIFY(edit.EditorEnabled());
}

// A range of 0..0 clamps nothing as long as the threshold is above zero, so most formatting rows
// use it. The expected texts carry at most as many significant digits as the precision, without
// trailing zeros.
void TestFloatEdit::writeSnapsAndShowsTheText_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("vsn");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("written");
    QTest::addColumn<QString>("shown");

    const double t = ThresholdOfPrecision;
    // Widening 0.1f gives about 0.100000001490116. Twelve significant digits end in a zero, which
    // is dropped.
    QTest::newRow("single 0.1") << 12 << t << 0.0 << 0.0 << double(0.1f) << "0.10000000149";
    QTest::newRow("single 3.14159") << 12 << t << 0.0 << 0.0 << double(3.14159f) << "3.14159011841";
    QTest::newRow("single 1.1") << 12 << t << 0.0 << 0.0 << double(1.1f) << "1.10000002384";
    QTest::newRow("1.5") << 12 << t << 0.0 << 0.0 << 1.5 << "1.5";
    QTest::newRow("-2.25") << 12 << t << 0.0 << 0.0 << -2.25 << "-2.25";
    QTest::newRow("100") << 12 << t << 0.0 << 0.0 << 100.0 << "100";
    QTest::newRow("1/3") << 12 << t << 0.0 << 0.0 << 1.0 / 3 << "0.333333333333";
    QTest::newRow("0.0001 still fixed") << 12 << t << 0.0 << 0.0 << 0.0001 << "0.0001";
    // Below 0.0001 the text turns to scientific form, with neither a plus sign nor padding zeros
    // in the exponent.
    QTest::newRow("0.000025 scientific") << 12 << t << 0.0 << 0.0 << 0.000025 << "2.5E-5";
    QTest::newRow("twelve nines") << 12 << t << 0.0 << 0.0 << 999999999999.0 << "999999999999";
    // Twelve nines just fit into twelve digits; 1E12 needs thirteen before the decimal point, so
    // it turns scientific.
    QTest::newRow("1E12") << 12 << t << 0.0 << 0.0 << 1e12 << "1E12";
    QTest::newRow("fifteen digits")
        << 12 << t << 0.0 << 0.0 << 123456789012345.0 << "1.23456789012E14";
    // The comparison with the threshold is strict: a magnitude of exactly 1E-12 is kept, while
    // 5E-13 in the next row becomes 0.
    QTest::newRow("magnitude equal to VSN stays") << 12 << t << 0.0 << 0.0 << -1e-12 << "-1E-12";
    QTest::newRow("below VSN becomes 0") << 12 << t << 0.0 << 0.0 << 5e-13 << "0";
    QTest::newRow("plus infinity") << 12 << t << 0.0 << 0.0 << Infinity << "INF";
    // The text for an infinity carries no sign, so both infinities look alike.
    QTest::newRow("minus infinity") << 12 << t << 0.0 << 0.0 << -Infinity << "INF";
    // Five digits round 99999.5 up to 100000, which has six digits and so no longer fits the fixed
    // form.
    QTest::newRow("carry raises the exponent") << 5 << t << 0.0 << 0.0 << 99999.5 << "1E5";
    QTest::newRow("carry to 1") << 8 << t << 0.0 << 0.0 << 0.999999995 << "1";
    QTest::newRow("5E-9 below default VSN") << 8 << t << 0.0 << 0.0 << 5e-9 << "0";
    QTest::newRow("1E-8 at default VSN") << 8 << t << 0.0 << 0.0 << 1e-8 << "1E-8";
    QTest::newRow("0.5 below 1..2") << 12 << 1e-8 << 1.0 << 2.0 << 0.5 << "1";
    // The bounds give way by the threshold: 0.999999995 lies 5E-9 below 1, less than the 1E-8
    // allowed, so it stays, whereas 0.5 is moved to 1.
    QTest::newRow("within VSN below 1..2 stays")
        << 12 << 1e-8 << 1.0 << 2.0 << 0.999999995 << "0.999999995";
    QTest::newRow("3 above 1..2") << 12 << 1e-8 << 1.0 << 2.0 << 3.0 << "2";
    QTest::newRow("within VSN above 1..2 stays")
        << 12 << 1e-8 << 1.0 << 2.0 << 2.000000005 << "2.000000005";
    QTest::newRow("0 below 1..2") << 12 << 1e-8 << 1.0 << 2.0 << 0.0 << "1";
    // With reversed bounds the lower one is decided first. 5 is below 10 and becomes 10, although
    // it is also above 0; 20 passes the lower test and falls to the upper bound 0.
    QTest::newRow("5 below min 10 of 10..0") << 8 << t << 10.0 << 0.0 << 5.0 << "10";
    QTest::newRow("20 above max 0 of 10..0") << 8 << t << 10.0 << 0.0 << 20.0 << "0";
    QTest::newRow("plus infinity clamped to 10") << 8 << t << 0.0 << 10.0 << Infinity << "10";
    QTest::newRow("minus infinity clamped to 0") << 8 << t << 0.0 << 10.0 << -Infinity << "0";
    // Precision 0 sets the threshold to 0, and then even the range 0..0 binds, so 5 becomes 0.
    QTest::newRow("precision 0 with 0..0 shows 0") << 0 << t << 0.0 << 0.0 << 5.0 << "0";
    // No magnitude is below a threshold of 0, so even 1E-20 escapes the snap to zero.
    QTest::newRow("precision 0 keeps 1E-20") << 0 << t << 0.0 << 10.0 << 1e-20 << "1E-20";
    QTest::newRow("precision 0 clamps 11 to 10") << 0 << t << 0.0 << 10.0 << 11.0 << "10";
}

void TestFloatEdit::writeSnapsAndShowsTheText()
{
    QFETCH(int, precision);
    QFETCH(double, vsn);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, written);
    QFETCH(QString, shown);

    TFloatEdit edit;
    edit.setPrecision(precision);
    // Setting the precision replaces the threshold, so a row's own threshold must come after it or
    // it would be lost.
    if (vsn != ThresholdOfPrecision)
        edit.setVSN(vsn);
    // Both bounds must be in place before the value is written, because the write is what clamps.
    edit.setMinValue(min);
    edit.setMaxValue(max);
    edit.setValue(written);

    QCOMPARE(edit.text(), shown);
}

void TestFloatEdit::nanWriteThrowsAndKeepsTheText()
{
    TFloatEdit edit;
    edit.setValue(1.5);
    int changes = 0;
    // Installed after the first write, so the count covers only the NaN write.
    edit.setOnChange([&](QObject *) { ++changes; });

    try {
        edit.setValue(std::numeric_limits<double>::quiet_NaN());
        // Reached only if nothing was thrown; an exception jumps straight to the handler below.
        QFAIL("A NaN was written");
    } catch (const TInvalidOpError &error) {
        QCOMPARE(error.message(), QString("Invalid floating point operation"));
    }
    QCOMPARE(edit.text(), QString("1.5"));
    QCOMPARE(changes, 0);
}

// These rows fix what a read makes of unfinished or foreign text. An empty text or a lone sign
// counts as 0, an exponent may lack its digits, and other unreadable text falls back to the lower
// bound.
void TestFloatEdit::readConvertsTheText_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    // MinValue is 7, the fallback for a text that is no number.
    const QChar stop('.');
    QTest::newRow("empty reads 0") << stop << "" << 0.0;
    QTest::newRow("lone minus reads 0") << stop << "-" << 0.0;
    QTest::newRow("lone plus reads 0") << stop << "+" << 0.0;
    QTest::newRow("blank and minus read MinValue") << stop << " -" << 7.0;
    QTest::newRow("lone separator reads 0") << stop << "." << 0.0;
    QTest::newRow("exponent without digits") << stop << "1e" << 1.0;
    QTest::newRow("blanks around 2.5") << stop << " 2.5 " << 2.5;
    QTest::newRow("comma reads MinValue under a full stop") << stop << "1,5" << 7.0;
    // Overflow and underflow differ: a number too large for a double counts as no number, one too
    // small becomes 0.
    QTest::newRow("too large reads MinValue") << stop << "1e400" << 7.0;
    QTest::newRow("too small reads 0") << stop << "1e-400" << 0.0;
    QTest::newRow("letters read MinValue") << stop << "abc" << 7.0;
    QTest::newRow("INF reads MinValue") << stop << "INF" << 7.0;
    QTest::newRow("minus inside reads MinValue") << stop << "1-2" << 7.0;
    QTest::newRow("read is not clamped") << stop << "100" << 100.0;
    // Only the separator in the settings is accepted, so the same text changes its meaning with
    // it.
    QTest::newRow("comma reads under a comma") << QChar(',') << "1,5" << 1.5;
    QTest::newRow("full stop reads MinValue under a comma") << QChar(',') << "1.5" << 7.0;
}

void TestFloatEdit::readConvertsTheText()
{
    QFETCH(QChar, separator);
    QFETCH(QString, shown);
    QFETCH(double, value);

    formatSettings().decimalSeparator = separator;
    TFloatEdit edit;
    // The narrow range 7..8 keeps the fallback apart from a genuine 0, and results such as 0, 1
    // and 100 show that a read ignores the bounds.
    edit.setMinValue(7);
    edit.setMaxValue(8);
    edit.setText(shown);

    // QCOMPARE allows doubles a small relative difference, but an expected 0 is matched only by an
    // exact 0.
    QCOMPARE(edit.Value(), value);
}

// Precision n sets the threshold to ten to the power of -n, except that 0 sets 0 and not 1. Values
// outside 0..15 leave both properties at their defaults.
void TestFloatEdit::precisionSetsTheThreshold_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("storedPrecision");
    QTest::addColumn<double>("vsn");

    QTest::newRow("12 sets 1E-12") << 12 << 12 << 1e-12;
    QTest::newRow("15 sets 1E-15") << 15 << 15 << 1e-15;
    QTest::newRow("0 sets 0") << 0 << 0 << 0.0;
    QTest::newRow("16 is ignored") << 16 << 8 << 1e-8;
    QTest::newRow("-1 is ignored") << -1 << 8 << 1e-8;
}

void TestFloatEdit::precisionSetsTheThreshold()
{
    QFETCH(int, precision);
    QFETCH(int, storedPrecision);
    QFETCH(double, vsn);

    TFloatEdit edit;
    // Written before the precision changes, to show that the new precision leaves the present text
    // alone; it applies at the next write or when the control is left.
    edit.setValue(3.25);
    edit.setPrecision(precision);

    QCOMPARE(edit.Precision(), storedPrecision);
    QCOMPARE(edit.VSN(), vsn);
    QCOMPARE(edit.text(), QString("3.25"));
}

// The format decides what happens to a digit count out of range. General and exponent store 4
// instead, while fixed, number and currency keep the old count, here the default 3.
void TestFloatEdit::digitsDependOnTheFormat_data()
{
    QTest::addColumn<TFloatFormat>("format");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("stored");

    QTest::newRow("general takes 2") << ffGeneral << 2 << 2;
    QTest::newRow("general stores 4 for 7") << ffGeneral << 7 << 4;
    QTest::newRow("general stores 4 for -1") << ffGeneral << -1 << 4;
    QTest::newRow("exponent stores 4 for 5") << ffExponent << 5 << 4;
    QTest::newRow("fixed takes 7") << ffFixed << 7 << 7;
    QTest::newRow("fixed ignores 16") << ffFixed << 16 << 3;
    QTest::newRow("number ignores -1") << ffNumber << -1 << 3;
    QTest::newRow("currency takes 15") << ffCurrency << 15 << 15;
}

void TestFloatEdit::digitsDependOnTheFormat()
{
    QFETCH(TFloatFormat, format);
    QFETCH(int, digits);
    QFETCH(int, stored);

    TFloatEdit edit;
    // The format must be set first, since the digit count is checked against the format in force.
    edit.setFormat(format);
    edit.setDigits(digits);

    QCOMPARE(edit.Digits(), stored);
}

void TestFloatEdit::pasteAndCutFollowTheEditor()
{
    TFloatEdit edit;
    QGuiApplication::clipboard()->setText("abc");
    edit.setEditorEnabled(false);
    // The selection gives the cut something to remove, and it later lets the paste replace the 0
    // instead of adding to it.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString("0"));

    edit.setEditorEnabled(true);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // An enabled editor accepts pasted letters; they are judged only when the text is read.
    QCOMPARE(edit.text(), QString("abc"));
    QVERIFY(FBeeps.sounds().isEmpty());
}

// Each result is a read followed by a write. With 2..5, "abc" reads as 2 and shows "2", while "9"
// reads as 9 and is clamped to 5.
void TestFloatEdit::leavingRewritesTheText_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1.50000 becomes 1.5") << 8 << 0.0 << 0.0 << "1.50000"
                                         << "1.5";
    QTest::newRow("lone minus becomes 0") << 8 << 0.0 << 0.0 << "-"
                                          << "0";
    QTest::newRow("empty text becomes 0") << 8 << 0.0 << 0.0 << ""
                                          << "0";
    QTest::newRow("abc becomes MinValue 0") << 8 << 0.0 << 0.0 << "abc"
                                            << "0";
    QTest::newRow("abc becomes MinValue 2 of 2..5") << 8 << 2.0 << 5.0 << "abc"
                                                    << "2";
    QTest::newRow("1e-9 below VSN becomes 0") << 8 << 0.0 << 0.0 << "1e-9"
                                              << "0";
    QTest::newRow("9 above 2..5 becomes 5") << 8 << 2.0 << 5.0 << "9"
                                            << "5";
    QTest::newRow("precision 4 applies on leaving") << 4 << 0.0 << 0.0 << "3.14159011841"
                                                    << "3.142";
}

void TestFloatEdit::leavingRewritesTheText()
{
    QFETCH(int, precision);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, entered);
    QFETCH(QString, shown);

    TFocusWindow<TFloatEdit> w;
    // Focus changes by key need an active window; without this wait the Tab key might not move the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setMinValue(min);
    w.edit->setMaxValue(max);
    w.edit->setFocus();
    w.edit->setText(entered);
    // Set after the text, which it does not reformat, so the entered text is still there on
    // leaving.
    w.edit->setPrecision(precision);
    // A starting text that no row enters tells a handler that never ran from one that saw an empty
    // text.
    QString seenOnExit = "no exit";
    w.edit->setOnExit([&](QObject *) { seenOnExit = w.edit->text(); });
    QTest::keyClick(w.edit, Qt::Key_Tab);

    QVERIFY(w.other->hasFocus());
    // The exit handler runs before the rewrite, so it still sees what was entered.
    QCOMPARE(seenOnExit, entered);
    QCOMPARE(w.edit->text(), shown);
}

void TestFloatEdit::leavingWithANaNBoundKeepsTheText()
{
    // The snap fails on a NaN; the error must not escape the focus change.
    TFocusWindow<TFloatEdit> w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setMinValue(std::numeric_limits<double>::quiet_NaN());
    w.edit->setFocus();
    // This text is no number, so leaving reads it as the lower bound, here NaN, and the write that
    // follows throws.
    w.edit->setText("abc");
    QTest::keyClick(w.edit, Qt::Key_Tab);

    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.edit->text(), QString("abc"));
}

void TestFloatEdit::heightNeverBelowTheFontMinimum()
{
    // The main window's font; the platform substitutes whatever font it has for it.
    TFloatEdit edit;
    edit.setFont(QFont("MS Sans Serif", 8, QFont::Bold));
    const int fontHeight = QFontMetrics(edit.font()).height();
    const int applicationFontHeight = QFontMetrics(QApplication::font()).height();

    edit.resize(105, 3);
    // A height of 3 is raised to the minimum: the font height, a quarter of the smaller font
    // height in whole pixels, and 6 more. With both heights at 16 that is 16 + 4 + 6 = 26.
    QCOMPARE(edit.height(), fontHeight + std::min(fontHeight, applicationFontHeight) / 4 + 4 + 2);
}

// Writes single-precision numbers, reads each text back and writes the result again; the second
// text must equal the first. Otherwise a number would drift whenever the control is left.
void TestFloatEdit::shownTextIsStableAtPrecision12()
{
    TFloatEdit edit;
    edit.setPrecision(12);
    // Bit patterns at the edges of the format, among them the smallest and largest subnormals, the
    // largest finite number of either sign, and 1.
    QList<quint32> patterns = {0x00000001, 0x007FFFFF, 0x00800000, 0x2BA9653D, 0x3DCCCCCD,
                               0x7F7FFFFF, 0xFF7FFFFF, 0x80000001, 0x3F800000};
    // A fixed seed repeats the same patterns in every run, so a failure can be reproduced.
    QRandomGenerator random(19950817);
    while (patterns.size() < 20000) {
        const quint32 bits = random.generate();
        // An infinity shows INF, which reads back as MinValue; only finite numbers round-trip.
        if (std::isfinite(std::bit_cast<float>(bits)))
            patterns << bits;
    }

    for (quint32 bits : patterns) {
        edit.setValue(double(std::bit_cast<float>(bits)));
        const QString shown = edit.text();
        // Writes the number the text stands for, not the original: 0.1f comes back as
        // 0.10000000149.
        edit.setValue(edit.Value());
        // Compared by hand so that the message can name the bit pattern that failed.
        if (edit.text() != shown)
            QFAIL(qPrintable(QString("%1: %2 became %3")
                                 .arg(bits, 8, 16, QLatin1Char('0'))
                                 .arg(shown, edit.text())));
    }
}

QTEST_MAIN(TestFloatEdit)
#include "tst_floatedit.moc"
