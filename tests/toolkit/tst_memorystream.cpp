/*
 * Checks that the memory stream keeps its reads inside the bytes it holds and that loading a file
 * replaces those bytes as a whole or not at all. The read test writes four bytes, seeks and reads,
 * one data row for each kind of position. The two load tests fill the stream first, so that old
 * contents wrongly kept or wrongly lost can be seen.
 */
#include "toolkit/errors.h"
#include "toolkit/memorystream.h"

// Qt
#include <QTemporaryDir>
#include <QTest>

class TestMemoryStream : public QObject
{
    Q_OBJECT

private slots:
    void readDeliversOnlyBytesInsideTheImage_data();
    void readDeliversOnlyBytesInsideTheImage();
    void loadReplacesContentsAndRewinds();
    void loadOfMissingFileNamesThePath();
};

void TestMemoryStream::readDeliversOnlyBytesInsideTheImage_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("delivered");

    QTest::newRow("inside") << qint64(1) << 2 << QByteArray("bc");
    QTest::newRow("cut at the end") << qint64(3) << 4 << QByteArray("d");
    QTest::newRow("at the end") << qint64(4) << 1 << QByteArray();
    QTest::newRow("past the end") << qint64(40) << 1 << QByteArray();
    QTest::newRow("before the start") << qint64(-1) << 2 << QByteArray();
    // Cut to 32 bits this position would be 1, and the read would deliver "b".
    QTest::newRow("past 32 bits") << qint64(0x100000001) << 1 << QByteArray();
}

void TestMemoryStream::readDeliversOnlyBytesInsideTheImage()
{
    QFETCH(qint64, position);
    QFETCH(int, count);
    QFETCH(QByteArray, delivered);

    TMemoryStream stream;
    stream.Write("abcd", 4);
    stream.Seek(position, TSeekOrigin::Beginning);
    char buffer[8] = {};
    QCOMPARE(stream.Read(buffer, count), delivered.size());
    QCOMPARE(QByteArray(buffer, delivered.size()), delivered);
    // The position moves by what was delivered, not by what was asked for: from 3 with a count of
    // 4 it ends at 4, and from 40 or -1 it stays.
    QCOMPARE(stream.Position(), position + delivered.size());
}

void TestMemoryStream::loadReplacesContentsAndRewinds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("TES4");
    // Closing writes out QFile's buffer; before that the stream could find the file empty.
    file.close();

    TMemoryStream stream;
    // These 17 bytes are longer than the file's four, so a load that merely wrote over the start
    // would leave a tail and a wrong size.
    stream.Write("previous contents", 17);
    stream.LoadFromFile(path);
    QCOMPARE(stream.Size(), 4);
    QCOMPARE(stream.Position(), 0);
    QCOMPARE(QByteArray(stream.Memory(), stream.Size()), QByteArray("TES4"));
}

void TestMemoryStream::loadOfMissingFileNamesThePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.ess");
    TMemoryStream stream;
    stream.Write("kept", 4);
    try {
        stream.LoadFromFile(path);
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        QCOMPARE(error.message(), "Cannot open file " + path);
    }
    // The failed load has left the four bytes in place.
    QCOMPARE(stream.Size(), 4);
}

QTEST_GUILESS_MAIN(TestMemoryStream)
#include "tst_memorystream.moc"
