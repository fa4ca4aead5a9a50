// SPDX-License-Identifier: MIT
#include "toolkit/widgets/bitbtn.h"
#include "toolkit/widgets/resourcepicture.h"
#include "toolkitpictures.h"
#include "ui/quelsa.h"
#include "windowpictures.h"

// Qt
#include <QTest>
// C++
#include <memory>

// Builds the main window once on a screen scaled by 2 and checks that its buttons and its icon
// show the large drawings. initTestCase creates the window that the later tests share through
// FMain, and if its check of the pixel ratio fails, Qt Test runs none of them. Buttons are grabbed
// as images and searched for the glyph by showsPicture, while the icon is compared as a whole.
Q_DECLARE_METATYPE(const TPicture *)

namespace {

// Whether the image shows the picture pixel for pixel somewhere, the picture's ground (the
// colour of its bottom-left pixel) letting the image show through.
bool showsPicture(const QImage &shown, const QImage &picture)
{
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    const QRgb ground = picture.pixel(0, picture.height() - 1);
    // A picture larger than the image gives no position to try, so the result is false. A picture
    // 32 pixels high in an image 50 high is tried at tops 0 to 18.
    for (int top = 0; top + picture.height() <= image.height(); ++top) {
        for (int left = 0; left + picture.width() <= image.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y) {
                for (int x = 0; same && x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    same = pixel == ground || image.pixel(left + x, top + y) == pixel;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

// The window on a screen scaled by 2 (QT_SCALE_FACTOR=2 in the test's environment).
class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsShowTheirLargeGlyphs_data();
    void buttonsShowTheirLargeGlyphs();
    void windowIconIsTheLargeDrawing();

private:
    // Owned by the test object, which QTEST_MAIN destroys before the application, so the window
    // never outlives it.
    std::unique_ptr<TMain> FMain;
};

void TestScale::initTestCase()
{
    // The list stands for the command line. With the program's name alone no savegame is given,
    // which is the state the "disabled" rows rely on.
    FMain = std::make_unique<TMain>(QStringList{QStringLiteral("TNR")});
    FMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    QCOMPARE(FMain->devicePixelRatio(), 2.0);
}

void TestScale::buttonsShowTheirLargeGlyphs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<const TPicture *>("large");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("Open") << "OpenButton" << &openButtonGlyphLarge << true;
    QTest::newRow("Save, disabled") << "SaveButton" << &saveButtonGlyphLarge << false;
    QTest::newRow("FixMe, disabled") << "FixMeButton" << &fixMeButtonGlyphLarge << false;
    QTest::newRow("Close") << "CloseButton" << &closeButtonGlyphLarge << true;
}

void TestScale::buttonsShowTheirLargeGlyphs()
{
    QFETCH(QString, button);
    QFETCH(const TPicture *, large);
    QFETCH(bool, enabled);

    auto *control = FMain->findChild<TBitBtn *>(button);
    QVERIFY(control);
    QCOMPARE(control->isEnabled(), enabled);
    const QImage glyph = pictureImage(*large);
    const int side = glyph.height();
    // The glyph holds two square images side by side, enabled on the left and disabled on the
    // right. In a 64 x 32 glyph, side is 32 and the disabled half starts at x = 32.
    const QImage half = glyph.copy(enabled ? 0 : side, 0, side, side);
    const QImage shown = control->grab().toImage();
    QCOMPARE(shown.size(), control->size() * 2);
    // Drawn in the screen's pixels, not the small glyph enlarged.
    QVERIFY(showsPicture(shown, half));
}

void TestScale::windowIconIsTheLargeDrawing()
{
    const QPixmap icon = FMain->windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QImage drawn = pictureImage(mainIcon64).convertToFormat(QImage::Format_ARGB32);
    // QCOMPARE on images compares the device pixel ratio too, so the expected image must carry the
    // pixmap's ratio of 2.
    drawn.setDevicePixelRatio(2.0);
    QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32), drawn);
}

QTEST_MAIN(TestScale)
#include "tst_scale.moc"
