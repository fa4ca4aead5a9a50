/*
 * Builds small bitmap and icon files in memory, field by field, and hands them to decodeBitmapFile
 * and decodeIconFile. Good files are checked against Qt's own readers or against the pixel bytes
 * that went in; files with one thing wrong must give a null image. Bitmaps and icons share the
 * same header and pixel builders, so the colours of an icon can be checked against a bitmap made
 * from the same fields. The broken files are made either by changing a field before building or by
 * patching bytes at fixed offsets afterwards, so the order and size of what the builders write
 * must not change.
 */
#include "toolkit/widgets/bitmapfile.h"

// Qt
#include <QDataStream>
#include <QTest>
// C++
#include <functional>

namespace {

// What a file's layout is made of, to build small files field by field.
struct TDibFields
{
    // The defaults give rows of 5 * 4 = 20 bits, stored in 4 bytes. A negative height stands for
    // rows stored top-down.
    qint32 width = 5;
    qint32 height = 3;
    quint16 bitCount = 4;
    quint32 compression = 0;
    quint16 planes = 1;
    quint32 headerSize = 40;
    // Written as the colour table; also what biClrUsed says, unless coloursUsed is set.
    QList<QRgb> colours;
    qint64 coloursUsed = -1;
};

// Red rises, blue falls and green goes up in steps of 7, so a wrong index or swapped channels
// show. Entry 1 of 5 is (63, 7, 192). qMax avoids a division by zero for a single colour.
QList<QRgb> greyRamp(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours << qRgb(i * 255 / qMax(1, count - 1), i * 7 % 256,
                        255 - i * 255 / qMax(1, count - 1));
    return colours;
}

// Rows of pixel bytes, bottom-up as stored, each padded to 32 bits; the bytes follow a pattern
// so that every pixel differs from its neighbours.
QByteArray pixelRows(const TDibFields &fields, int rows)
{
    // Rounds up to whole 32-bit units: 13 pixels of 4 bits are 52 bits, so the row takes 8 bytes,
    // of which 7 are used and the last is zero. A width of 0 or -5 gives a stride of 0, hence no
    // pixel bytes.
    const int stride = (fields.width * fields.bitCount + 31) / 32 * 4;
    QByteArray bytes;
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < stride; ++i) {
            const int usedBytes = (fields.width * fields.bitCount + 7) / 8;
            bytes.append(i < usedBytes ? char((y * 37 + i * 11 + 5) % 251) : '\0');
        }
    }
    return bytes;
}

// The height is passed separately because an icon's header states twice the height of its picture.
QByteArray infoHeader(const TDibFields &fields, qint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while these formats are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // The order and width of these values fix the offsets that tests patch: the height, for one,
    // lies 8 bytes into the header.
    out << fields.headerSize << fields.width << height << fields.planes << fields.bitCount
        << fields.compression << quint32(0) << qint32(2835) << qint32(2835)
        << quint32(fields.coloursUsed >= 0 ? fields.coloursUsed : fields.colours.size())
        << quint32(0);
    // Fills a longer header with zeros. For a size below 40 the array is empty, so a header that
    // claims 12 bytes still has its 40 bytes of fields.
    const QByteArray rest(int(fields.headerSize) - 40, '\0');
    out.writeRawData(rest.constData(), int(rest.size()));
    for (const QRgb colour : fields.colours)
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    return bytes;
}

QByteArray bitmapFile(const TDibFields &fields)
{
    const QByteArray header = infoHeader(fields, fields.height);
    // The row count must be positive even when the height is negative for top-down rows.
    const QByteArray rows = pixelRows(fields, qAbs(fields.height));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // These fields make up 2 + 4 + 4 + 4 = 14 bytes. With 16 colours and the default size the
    // pixels start at 14 + 40 + 64 = 118.
    out << quint8('B') << quint8('M') << quint32(14 + header.size() + rows.size()) << quint32(0)
        << quint32(14 + header.size());
    return bytes + header + rows;
}

// An icon file of one image: the bitmap, then its mask, whose set bits are given by isClear.
QByteArray iconFile(const TDibFields &fields, const std::function<bool(int, int)> &isClear)
{
    // The stated height covers picture and mask together. The fields' own height must be positive
    // here, as it counts the rows of both.
    QByteArray image = infoHeader(fields, 2 * fields.height) + pixelRows(fields, fields.height);
    const int maskStride = (fields.width + 31) / 32 * 4;
    for (int row = 0; row < fields.height; ++row) {
        QByteArray line(maskStride, '\0');
        // Mask rows are stored bottom-up like the pixels, so the first one written is the lowest.
        const int y = fields.height - 1 - row;
        for (int x = 0; x < fields.width; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte 1.
            if (isClear(x, y))
                line[x / 8] = char(line[x / 8] | 0x80 >> x % 8);
        }
        image += line;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The directory is 6 bytes plus one entry of 16, so the image starts at 22. Its size is stored
    // at offset 14.
    out << quint16(0) << quint16(1) << quint16(1) << quint8(fields.width) << quint8(fields.height)
        << quint8(0) << quint8(0) << quint16(1) << fields.bitCount << quint32(image.size())
        << quint32(22);
    return bytes + image;
}

// Brings Qt's result, whose format depends on the file, to the format of ours, since images of
// different formats do not compare equal.
QImage opaque(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestBitmapFile : public QObject
{
    Q_OBJECT

private slots:
    void bitmapReadsAsQtReadsIt_data();
    void bitmapReadsAsQtReadsIt();
    void bitmapThatDoesNotAddUpIsNull_data();
    void bitmapThatDoesNotAddUpIsNull();
    void iconIsClearWhereItsMaskIsSet();
    void iconWithAlphaValuesTakesThem();
    void iconThatDoesNotAddUpIsNull_data();
    void iconThatDoesNotAddUpIsNull();
};

void TestBitmapFile::bitmapReadsAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("file");

    // Up to 8 bits a pixel is an index, so the table gets every colour the bits can name, such as
    // 16 for 4 bits. Deeper files have no table.
    const auto fields = [](quint16 bitCount, qint32 width, qint32 height) {
        TDibFields f;
        f.bitCount = bitCount;
        f.width = width;
        f.height = height;
        if (bitCount <= 8)
            f.colours = greyRamp(1 << bitCount);
        return f;
    };
    // Widths that leave every kind of padding at the end of a row.
    for (const quint16 bitCount : {1, 4, 8, 24, 32}) {
        for (const qint32 width : {1, 5, 13, 32}) {
            QTest::addRow("%d bits, %d wide", bitCount, width)
                << bitmapFile(fields(bitCount, width, 3));
        }
    }
    QTest::newRow("rows top-down") << bitmapFile(fields(8, 7, -4));
    TDibFields shortTable = fields(4, 6, 2);
    // The pixel pattern also holds indexes past these 5 colours: the first stored row has the
    // bytes 0x05, 0x10 and 0x1b, so 5 and 11 occur. They must come out as Qt shows them.
    shortTable.colours = greyRamp(5);
    QTest::newRow("colour table shorter than the bits allow") << bitmapFile(shortTable);
    TDibFields longHeader = fields(8, 3, 3);
    // Puts 84 more bytes between the fields and the colour table, so a reader has to find the
    // table by the stated header size.
    longHeader.headerSize = 124;
    QTest::newRow("a later, longer header") << bitmapFile(longHeader);
}

void TestBitmapFile::bitmapReadsAsQtReadsIt()
{
    QFETCH(QByteArray, file);

    const QImage ours = decodeBitmapFile(file);
    const QImage qts = QImage::fromData(file, "BMP");
    // Makes sure that the built file is one Qt accepts before its reading is used as the standard.
    QVERIFY(!qts.isNull());
    QCOMPARE(ours.format(), QImage::Format_RGB32);
    QCOMPARE(ours, opaque(qts));
}

void TestBitmapFile::bitmapThatDoesNotAddUpIsNull_data()
{
    QTest::addColumn<QByteArray>("file");

    TDibFields good;
    // This file is 14 + 40 + 64 + 12 = 130 bytes long, and each cut below falls into a different
    // part of it.
    good.colours = greyRamp(16);
    const QByteArray whole = bitmapFile(good);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no BM at the start") << QByteArray(whole).replace(0, 2, "MB");
    QTest::newRow("cut in the file header") << whole.left(10);
    QTest::newRow("cut in the info header") << whole.left(30);
    QTest::newRow("cut in the colour table") << whole.left(14 + 40 + 20);
    // The lost byte is padding, as 5 pixels of 4 bits use 3 of the row's 4 bytes. A file short by
    // that much is refused as well.
    QTest::newRow("cut in the last row") << whole.chopped(1);

    // Rebuilds the file from a changed copy, so sizes and offsets still agree and the changed
    // field is what gets refused.
    const auto changed = [&good](const std::function<void(TDibFields &)> &change) {
        TDibFields fields = good;
        change(fields);
        return bitmapFile(fields);
    };
    QTest::newRow("run-length compressed") << changed([](TDibFields &f) { f.compression = 2; });
    QTest::newRow("16 bits per pixel") << changed([](TDibFields &f) {
        f.bitCount = 16;
        f.colours.clear();
    });
    QTest::newRow("two planes") << changed([](TDibFields &f) { f.planes = 2; });
    QTest::newRow("header too short") << changed([](TDibFields &f) { f.headerSize = 12; });
    QTest::newRow("zero wide") << changed([](TDibFields &f) { f.width = 0; });
    QTest::newRow("negative width") << changed([](TDibFields &f) { f.width = -5; });
    QTest::newRow("zero high") << changed([](TDibFields &f) { f.height = 0; });
    QTest::newRow("more colours than 4 bits tell apart")
        << changed([](TDibFields &f) { f.colours = greyRamp(17); });
    // The file holds all of its row; only its width is refused.
    QTest::newRow("wider than any resource") << changed([](TDibFields &f) {
        // A row of 40000 single bits takes 5000 bytes, and all of them are written.
        f.bitCount = 1;
        f.colours = greyRamp(2);
        f.width = 40000;
        f.height = 1;
    });
}

void TestBitmapFile::bitmapThatDoesNotAddUpIsNull()
{
    QFETCH(QByteArray, file);

    QVERIFY(decodeBitmapFile(file).isNull());
}

void TestBitmapFile::iconIsClearWhereItsMaskIsSet()
{
    TDibFields fields;
    fields.width = 9;
    fields.height = 4;
    fields.bitCount = 8;
    fields.colours = greyRamp(256);
    // Sets (0, 0), (2, 1), (4, 2) and (6, 3). The slope is lopsided, so a mask read upside down or
    // mirrored would not match.
    const auto diagonal = [](int x, int y) { return x == 2 * y; };
    const QByteArray file = iconFile(fields, diagonal);

    const QImage icon = decodeIconFile(file);
    QCOMPARE(icon.size(), QSize(9, 4));
    // The same pixels as the bitmap of its colours, opaque except for the mask's.
    TDibFields bitmapFields = fields;
    const QImage colours = decodeBitmapFile(bitmapFile(bitmapFields));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Clear pixels must be zero in their colours too, not just in alpha.
            const QRgb expected = diagonal(x, y) ? qRgba(0, 0, 0, 0) : colours.pixel(x, y);
            QCOMPARE(icon.pixel(x, y), expected);
        }
    }
    // And as Qt's own icon reader shows it.
    const QImage qts = QImage::fromData(file, "ICO");
    // Qt reads icons through a plugin that may be absent; this comparison is then left out.
    // Premultiplied, a clear pixel is zero whatever colour it had.
    if (!qts.isNull()) {
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 qts.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TestBitmapFile::iconWithAlphaValuesTakesThem()
{
    TDibFields fields;
    fields.width = 3;
    fields.height = 2;
    fields.bitCount = 32;
    // Every pixel's fourth byte is non-zero in the pattern, so those are the alpha values; the
    // mask, all set, is then not looked at.
    const QByteArray file = iconFile(fields, [](int, int) { return true; });

    const QImage icon = decodeIconFile(file);
    QCOMPARE(icon.size(), QSize(3, 2));
    const QByteArray rows = pixelRows(fields, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are stored bottom-up, 12 bytes each, with every pixel as blue, green, red,
            // alpha. The pixel at (0, 0) lies at offset 12 with the bytes 42, 53, 64, 75, so
            // qRgba(64, 53, 42, 75) is expected.
            const char *pixel = rows.constData() + (1 - y) * 12 + 4 * x;
            QCOMPARE(icon.pixel(x, y),
                     qRgba(quint8(pixel[2]), quint8(pixel[1]), quint8(pixel[0]), quint8(pixel[3])));
        }
    }
}

void TestBitmapFile::iconThatDoesNotAddUpIsNull_data()
{
    QTest::addColumn<QByteArray>("file");

    TDibFields fields;
    fields.bitCount = 4;
    fields.colours = greyRamp(16);
    const QByteArray whole = iconFile(fields, [](int x, int) { return x == 0; });
    QTest::newRow("empty") << QByteArray();
    // Offset 2 holds the type, 1 for an icon and 2 for a cursor. The length is passed along
    // because the literal contains a zero byte.
    QTest::newRow("a cursor file") << QByteArray(whole).replace(2, 2, QByteArray("\x02\x00", 2));
    QTest::newRow("no image") << QByteArray(whole).replace(4, 2, QByteArray("\x00\x00", 2));
    QTest::newRow("cut in the directory") << whole.left(12);
    QTest::newRow("image reaches past the end") << whole.chopped(1);
    // The directory's size ends the image before its mask does.
    QByteArray shortImage = whole;
    shortImage.replace(14, 4, QByteArray("\x30\x00\x00\x00", 4));
    QTest::newRow("mask past the image's size") << shortImage;
    QByteArray png = whole;
    // The image starts at offset 22, so the signature lands where the info header would be.
    png.replace(22, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
    QTest::newRow("a PNG image") << png;
    QByteArray topDown = whole;
    // These bytes read as -8 in the height field.
    topDown.replace(22 + 8, 4, QByteArray("\xf8\xff\xff\xff", 4));
    QTest::newRow("rows top-down") << topDown;
}

void TestBitmapFile::iconThatDoesNotAddUpIsNull()
{
    QFETCH(QByteArray, file);

    QVERIFY(decodeIconFile(file).isNull());
}

QTEST_APPLESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
