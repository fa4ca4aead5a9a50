#include "toolkit/widgets/bitmapfile.h"

// Qt
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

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

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void buttonBitmapsHoldTwoImages_data();
    void buttonBitmapsHoldTwoImages();
    void mainIconIsTransparentAroundTheLetters();
    void windowIconIsTheMainIconsPicture();
};

void TestPictures::buttonBitmapsHoldTwoImages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRgb>("transparent");
    QTest::addColumn<QRgb>("subject");

    QTest::newRow("Open: yellow folder on purple")
        << ":/tandrel/openbutton.bmp" << qRgb(128, 0, 128) << qRgb(255, 255, 0);
    QTest::newRow("Save: red-edged disk on olive")
        << ":/tandrel/savebutton.bmp" << qRgb(128, 128, 0) << qRgb(255, 0, 0);
    QTest::newRow("FixMe: white ambulance on olive")
        << ":/tandrel/fixmebutton.bmp" << qRgb(128, 128, 0) << qRgb(255, 255, 255);
}

void TestPictures::buttonBitmapsHoldTwoImages()
{
    QFETCH(QString, path);
    QFETCH(QRgb, transparent);
    QFETCH(QRgb, subject);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(32, 16));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorTable(), StandardColours);
    QCOMPARE(image.pixel(0, 15), transparent);

    const QRect enabled(0, 0, 16, 16);
    const QRect disabled(16, 0, 16, 16);
    QVERIFY(countOf(image, enabled, subject) > 0);
    // The disabled image is grey on the transparent ground, highlighted in white.
    const int grey = countOf(image, disabled, qRgb(128, 128, 128));
    const int white = countOf(image, disabled, qRgb(255, 255, 255));
    QVERIFY(grey > 0 && white > 0);
    QCOMPARE(grey + white + countOf(image, disabled, transparent), 16 * 16);
}

void TestPictures::mainIconIsTransparentAroundTheLetters()
{
    // The Windows executable's icon, and the window's.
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
    for (const QPoint at : {QPoint(5, 8), QPoint(15, 15), QPoint(21, 25)}) {
        const QRgb pixel = image.pixel(at);
        QCOMPARE(qAlpha(pixel), 255);
        QVERIFY2(qRed(pixel) > 200 && qGreen(pixel) > 150 && qBlue(pixel) < 160,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }
}

void TestPictures::windowIconIsTheMainIconsPicture()
{
    const QImage icon = QImage(QStringLiteral(TANDREL_UI_RESOURCES "/mainicon.ico"), "ico");
    QFile resource(QStringLiteral(":/tandrel/mainicon.ico"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    // The window reads its icon with the toolkit's own reader.
    const QImage window = decodeIconFile(resource.readAll());
    QCOMPARE(window.size(), QSize(32, 32));
    QCOMPARE(window.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_APPLESS_MAIN(TestPictures)
#include "tst_pictures.moc"
