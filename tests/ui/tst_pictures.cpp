// SPDX-License-Identifier: MIT
#include "toolkit/widgets/resourcepicture.h"
#include "toolkitpictures.h"
#include "ui/mainicon.h"
#include "windowpictures.h"

// Qt
#include <QFile>
#include <QImage>
#include <QTest>

Q_DECLARE_METATYPE(const TPicture *)

namespace {

// The standard 16-colour palette, in its order.
const QList<QRgb> StandardColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

int countOf(const QImage &image, QRect area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The letters' yellow, lit or shaded, as against their orange outline and the clear ground.
bool isLetter(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) > 200 && qGreen(pixel) > 150 && qBlue(pixel) < 160;
}

// How many separate shapes the letters' pixels make, neighbours along an edge or a corner
// counting as one shape.
int letterShapes(const QImage &icon)
{
    QList<bool> seen(icon.width() * icon.height(), false);
    int shapes = 0;
    for (int start = 0; start < icon.width() * icon.height(); ++start) {
        const QPoint first(start % icon.width(), start / icon.width());
        if (seen[start] || !isLetter(icon.pixel(first)))
            continue;
        ++shapes;
        QList<QPoint> open{first};
        seen[start] = true;
        while (!open.isEmpty()) {
            const QPoint at = open.takeLast();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint next = at + QPoint(dx, dy);
                    const int index = next.y() * icon.width() + next.x();
                    if (!icon.rect().contains(next) || seen[index] || !isLetter(icon.pixel(next)))
                        continue;
                    seen[index] = true;
                    open.append(next);
                }
            }
        }
    }
    return shapes;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void glyphsHoldTwoImages_data();
    void glyphsHoldTwoImages();
    void largeGlyphsAreDrawnAtTwiceTheSize_data();
    void largeGlyphsAreDrawnAtTwiceTheSize();
    void iconIsDrawnAtEachSize_data();
    void iconIsDrawnAtEachSize();
    void mainIconIsTransparentAroundTheLetters();
    void windowIconIsTheMainIconsPicture();
};

namespace {

void addGlyphRows()
{
    QTest::addColumn<const TPicture *>("glyph");
    QTest::addColumn<const TPicture *>("large");
    QTest::addColumn<QRgb>("transparent");
    QTest::addColumn<QRgb>("subject");

    QTest::newRow("Open: yellow folder on purple")
        << &openButtonGlyph << &openButtonGlyphLarge << qRgb(128, 0, 128) << qRgb(255, 255, 0);
    QTest::newRow("Save: red-edged disk on olive")
        << &saveButtonGlyph << &saveButtonGlyphLarge << qRgb(128, 128, 0) << qRgb(255, 0, 0);
    QTest::newRow("FixMe: white ambulance on olive")
        << &fixMeButtonGlyph << &fixMeButtonGlyphLarge << qRgb(128, 128, 0) << qRgb(255, 255, 255);
    QTest::newRow("Close: green sign over a door on purple")
        << &closeButtonGlyph << &closeButtonGlyphLarge << qRgb(128, 0, 128) << qRgb(0, 128, 0);
}

} // namespace

void TestPictures::glyphsHoldTwoImages_data()
{
    addGlyphRows();
}

void TestPictures::glyphsHoldTwoImages()
{
    QFETCH(const TPicture *, glyph);
    QFETCH(const TPicture *, large);
    QFETCH(QRgb, transparent);
    QFETCH(QRgb, subject);

    for (const TPicture *picture : {glyph, large}) {
        const QImage image = pictureImage(*picture);
        const int side = image.height();
        QCOMPARE(image.width(), 2 * side);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorTable(), StandardColours);
        QCOMPARE(image.pixel(0, side - 1), transparent);

        const QRect enabled(0, 0, side, side);
        const QRect disabled(side, 0, side, side);
        QVERIFY(countOf(image, enabled, subject) > 0);
        // The disabled image is grey on the transparent ground, highlighted in white.
        const int grey = countOf(image, disabled, qRgb(128, 128, 128));
        const int white = countOf(image, disabled, qRgb(255, 255, 255));
        QVERIFY(grey > 0 && white > 0);
        QCOMPARE(grey + white + countOf(image, disabled, transparent), side * side);
    }
}

void TestPictures::largeGlyphsAreDrawnAtTwiceTheSize_data()
{
    addGlyphRows();
}

void TestPictures::largeGlyphsAreDrawnAtTwiceTheSize()
{
    QFETCH(const TPicture *, glyph);
    QFETCH(const TPicture *, large);

    const QImage normal = pictureImage(*glyph);
    const QImage drawn = pictureImage(*large);
    QCOMPARE(drawn.size(), normal.size() * 2);
    // The same picture, not the small one's pixels blown up: its slopes are drawn finer, so it
    // keeps to the small picture's colours nearly everywhere but not everywhere.
    const QImage enlarged =
        normal.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int pixels = drawn.width() * drawn.height();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != enlarged.pixel(x, y) ? 1 : 0;
    }
    QVERIFY2(differing > 0 && differing < pixels / 10, qPrintable(QString::number(differing)));
}

void TestPictures::iconIsDrawnAtEachSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<const TPicture *>("picture");
    QTest::addColumn<int>("shapes");

    // Drawn at the small sizes, T, N and R keep apart, where a reduction of the larger drawing
    // runs them together; from 32 pixels on, N's right foot stands on R's top as designed.
    QTest::newRow("16 pixels: three letters apart") << 16 << &mainIcon16 << 3;
    QTest::newRow("24 pixels: three letters apart") << 24 << &mainIcon24 << 3;
    QTest::newRow("32 pixels: N standing on R") << 32 << &mainIcon32 << 2;
    QTest::newRow("64 pixels, the 32 on a screen scaled by 2") << 64 << &mainIcon64 << 2;
}

void TestPictures::iconIsDrawnAtEachSize()
{
    QFETCH(int, size);
    QFETCH(const TPicture *, picture);
    QFETCH(int, shapes);

    const QImage icon = pictureImage(*picture).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
    QCOMPARE(letterShapes(icon), shapes);

    // The window's icon holds this drawing at this size.
    QCOMPARE(
        mainIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
        icon);
    // And the desktop icon of the size is the same drawing.
    const QImage desktop = QImage(QStringLiteral(TANDREL_DESKTOP_ICONS "/tandrel-%1.png").arg(size))
                               .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(desktop.size(), icon.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb expected = qAlpha(icon.pixel(x, y)) == 0 ? 0 : icon.pixel(x, y);
            const QRgb shown = qAlpha(desktop.pixel(x, y)) == 0 ? 0 : desktop.pixel(x, y);
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestPictures::mainIconIsTransparentAroundTheLetters()
{
    // The Windows executable's icon.
    QFile file(QStringLiteral(TANDREL_UI_RESOURCES "/mainicon.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One image of 32 x 32 pixels with 8 bits per pixel, as the directory entry says.
    QCOMPARE(bytes.mid(4, 2), QByteArray("\x01\x00", 2));
    QCOMPARE(quint8(bytes[6]), quint8(32));
    QCOMPARE(quint8(bytes[7]), quint8(32));
    QCOMPARE(bytes.mid(12, 2), QByteArray("\x08\x00", 2));

    const QImage image = QImage::fromData(bytes, "ico").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(qAlpha(image.pixel(31, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 31)), 0);
    // Opaque yellow letters at the top left, in the middle and at the bottom right.
    for (const QPoint at : {QPoint(5, 8), QPoint(15, 15), QPoint(21, 25)})
        QVERIFY2(isLetter(image.pixel(at)),
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
}

void TestPictures::windowIconIsTheMainIconsPicture()
{
    // The Windows executable's icon is the window's 32-pixel drawing.
    const QImage icon = QImage(QStringLiteral(TANDREL_UI_RESOURCES "/mainicon.ico"), "ico");
    const QImage window = pictureImage(mainIcon32);
    QCOMPARE(window.size(), QSize(32, 32));
    QCOMPARE(window.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
