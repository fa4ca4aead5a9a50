// SPDX-License-Identifier: MIT
#include "toolkit/widgets/bitbtn.h"

// Qt
#include <QCloseEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
// C++
#include <functional>

namespace {

// Exact equality with these colours decides the checks, so they must stay distinct from each other
// and from whatever the button itself draws.
constexpr QRgb Ground = qRgb(128, 128, 0);
constexpr QRgb EnabledColour = qRgb(255, 0, 0);
constexpr QRgb DisabledColour = qRgb(0, 0, 255);

// Two 16 x 16 images on an olive ground: a red square for enabled, a blue one for disabled.
QPixmap twoImageGlyph()
{
    // Columns 0 to 15 hold the left image and 16 to 31 the right one. Each square keeps 4 pixels
    // clear all round, so the bottom-left pixel at (0, 15) has the ground colour.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Ground);
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x) {
            image.setPixel(x, y, EnabledColour);
            image.setPixel(16 + x, y, DisabledColour);
        }
    }
    return QPixmap::fromImage(image);
}

// Draws the button without showing it. The conversion sets every alpha to 255, which is also what
// qRgb gives, so a pixel can be compared with a colour directly.
QImage rendered(TBitBtn &button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the pixels that match, within columns from fromX on.
QRect boxOf(const QImage &image, const std::function<bool(QRgb)> &match, int fromX = 0)
{
    // A null rectangle united with another becomes that other one. Without a match the box stays
    // null, with a size of 0 x 0 and isValid() false.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < image.width(); ++x) {
            if (match(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int countOf(const QImage &image, const std::function<bool(QRgb)> &match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Red counts as ink too: qGray gives 255 * 11 / 32 = 87 for it, below 96. A search for the caption
// therefore has to start to the right of the glyph.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 96;
}

// Counts close events and passes them on to QWidget, which accepts them, so the window still
// hides. The count would show a second request, which isVisible() could not.
class Window : public QWidget
{
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        QWidget::closeEvent(event);
    }
};

enum class Press
{
    Mouse,
    Enter,
    KeypadEnter,
    Space,
    AltLetter,
};

} // namespace

// Each test builds its own buttons and judges them from outside, by the pixels of a grab or by the
// clicks and close events after a simulated press. Nothing carries over from one test to the next.
class TestBitBtn : public QObject
{
    Q_OBJECT

private slots:
    void glyphImageFollowsEnabledState_data();
    void glyphImageFollowsEnabledState();
    void glyphLeftOfCaptionCentredTogether();
    void mnemonicLetterUnderlinedAmpersandHidden();
    void pressRaisesOnClickOrClosesTheWindow_data();
    void pressRaisesOnClickOrClosesTheWindow();
    void closeKindBringsItsPictureAndCaption();
};

void TestBitBtn::glyphImageFollowsEnabledState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRgb>("shown");
    QTest::addColumn<QRgb>("hidden");

    QTest::newRow("enabled draws the left image") << true << EnabledColour << DisabledColour;
    QTest::newRow("disabled draws the right image") << false << DisabledColour << EnabledColour;
}

void TestBitBtn::glyphImageFollowsEnabledState()
{
    QFETCH(bool, enabled);
    QFETCH(QRgb, shown);
    QFETCH(QRgb, hidden);

    TBitBtn button;
    button.setGlyph(twoImageGlyph());
    button.setText(QStringLiteral("&Open"));
    button.resize(73, 25);
    button.setEnabled(enabled);
    const QImage image = rendered(button);

    // An 8 x 8 box means the square is drawn whole and unscaled. The count of the other colour
    // then rules out that both halves are drawn.
    QCOMPARE(boxOf(image, [shown](QRgb p) { return p == shown; }).size(), QSize(8, 8));
    QCOMPARE(countOf(image, [hidden](QRgb p) { return p == hidden; }), 0);
    // The ground, the colour of the bottom-left pixel, is not drawn.
    QCOMPARE(countOf(image, [](QRgb p) { return p == Ground; }), 0);
}

void TestBitBtn::glyphLeftOfCaptionCentredTogether()
{
    TBitBtn button;
    button.setGlyph(twoImageGlyph());
    button.setText(QStringLiteral("Open"));
    button.resize(140, 30);
    const QImage image = rendered(button);

    const QRect square = boxOf(image, [](QRgb p) { return p == EnabledColour; });
    // The square starts 4 pixels inside its 16-pixel image, so the image's edges follow from it: a
    // square at column 48 puts the glyph in columns 44 to 59.
    const int glyphLeft = square.left() - 4;
    const int glyphRight = glyphLeft + 15;
    // The caption's ink, between the glyph and the frame, on the glyph's rows.
    const QRect caption =
        boxOf(image.copy(0, 0, button.width() - 4, image.height()), isInk, glyphRight + 1);
    QVERIFY(caption.isValid());

    // Counts the empty columns between the two: glyphRight 59 and ink from 64 give 4. One more is
    // allowed, since a letter's ink may start a pixel after its origin.
    const int gap = caption.left() - glyphRight - 1;
    QVERIFY2(gap >= 4 && gap <= 5, qPrintable(QString::number(gap)));
    const int leftMargin = glyphLeft;
    // Both margins count columns outside the pair: in a width of 140, ink ending at column 95
    // leaves 44 on the right.
    const int rightMargin = button.width() - 1 - caption.right();
    QVERIFY2(qAbs(leftMargin - rightMargin) <= 3,
             qPrintable(QStringLiteral("%1 vs %2").arg(leftMargin).arg(rightMargin)));
}

void TestBitBtn::mnemonicLetterUnderlinedAmpersandHidden()
{
    TBitBtn plain;
    plain.setText(QStringLiteral("Close"));
    TBitBtn marked;
    marked.setText(QStringLiteral("&Close"));
    plain.resize(73, 25);
    marked.resize(73, 25);
    const QImage plainImage = rendered(plain);
    const QImage markedImage = rendered(marked);

    // Cuts 3 pixels off each side of 73 x 25, leaving 67 x 19, so that the frame is not measured
    // as ink.
    const QRect plainInk = boxOf(plainImage.copy(3, 3, 67, 19), isInk);
    const QRect markedInk = boxOf(markedImage.copy(3, 3, 67, 19), isInk);
    // The underline spans the letter's advance, a pixel beyond its ink at most; a drawn "&"
    // would move the caption by half its width.
    QVERIFY(qAbs(markedInk.left() - plainInk.left()) <= 1);
    QVERIFY(qAbs(markedInk.right() - plainInk.right()) <= 1);
    // "Close" has no letter below the baseline, so ink further down can come from the underline
    // alone.
    QVERIFY(markedInk.bottom() > plainInk.bottom());
}

void TestBitBtn::pressRaisesOnClickOrClosesTheWindow_data()
{
    QTest::addColumn<TBitBtnKind>("kind");
    QTest::addColumn<Press>("press");

    QTest::newRow("custom, mouse click") << bkCustom << Press::Mouse;
    QTest::newRow("custom, Enter") << bkCustom << Press::Enter;
    QTest::newRow("custom, keypad Enter") << bkCustom << Press::KeypadEnter;
    QTest::newRow("custom, Space") << bkCustom << Press::Space;
    // The letter belongs to the caption: O from "&Open" here, C from the "&Close" that the close
    // kind brings.
    QTest::newRow("custom, Alt+O") << bkCustom << Press::AltLetter;
    QTest::newRow("close, mouse click") << bkClose << Press::Mouse;
    QTest::newRow("close, Enter") << bkClose << Press::Enter;
    QTest::newRow("close, Space") << bkClose << Press::Space;
    QTest::newRow("close, Alt+C") << bkClose << Press::AltLetter;
}

void TestBitBtn::pressRaisesOnClickOrClosesTheWindow()
{
    QFETCH(TBitBtnKind, kind);
    QFETCH(Press, press);

    Window window;
    // A second button in the same window, to show that a press does not reach the wrong one. The
    // window owns both buttons.
    auto *other = new TBitBtn(&window);
    other->setText(QStringLiteral("&Save"));
    auto *button = new TBitBtn(&window);
    button->move(0, 30);
    button->setText(QStringLiteral("&Open"));
    // Comes after setText because the close kind puts its own caption in place of "&Open"; the
    // Alt+C row depends on that.
    button->setKind(kind);
    QSignalSpy clicks(button, &TBitBtn::OnClick);
    QSignalSpy otherClicks(other, &TBitBtn::OnClick);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());

    switch (press) {
    case Press::Mouse:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Press::Enter:
        QTest::keyClick(button, Qt::Key_Return);
        break;
    case Press::KeypadEnter:
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Press::Space:
        QTest::keyClick(button, Qt::Key_Space);
        break;
    case Press::AltLetter:
        // Sent to the window, not the button, so that the letter has to find its button as a
        // shortcut.
        QTest::keyClick(&window, kind == bkClose ? Qt::Key_C : Qt::Key_O, Qt::AltModifier);
        break;
    }

    const int expectedClicks = kind == bkClose ? 0 : 1;
    const int expectedCloses = kind == bkClose ? 1 : 0;
    // Waits for the first effect of either sort; the separate counts below then tell which one it
    // was.
    QTRY_COMPARE(clicks.size() + window.closeRequests, 1);
    // A mnemonic press is animated; give a second press time to come, should there be one.
    QTest::qWait(200);
    QCOMPARE(clicks.size(), expectedClicks);
    QCOMPARE(window.closeRequests, expectedCloses);
    QCOMPARE(window.isVisible(), kind != bkClose);
    QCOMPARE(otherClicks.size(), 0);
}

void TestBitBtn::closeKindBringsItsPictureAndCaption()
{
    TBitBtn button;
    button.setKind(bkClose);
    button.resize(75, 25);
    QCOMPARE(button.text(), QStringLiteral("&Close"));
    // Twice as wide as high, so it splits into two square images like the glyph built above.
    QCOMPARE(button.Glyph().size(), QSize(36, 18));

    const auto signGreen = [](QRgb p) { return p == qRgb(0, 128, 0); };
    QVERIFY(countOf(rendered(button), signGreen) > 0);
    button.setEnabled(false);
    // The sign's green must be gone once the button is disabled, which shows that the other image
    // is drawn.
    QCOMPARE(countOf(rendered(button), signGreen), 0);
}

QTEST_MAIN(TestBitBtn)
#include "tst_bitbtn.moc"
