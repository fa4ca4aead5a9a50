#include "tests/fixtures/filesizelimit.h"
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

} // namespace

class TestMemoryStream : public QObject
{
    Q_OBJECT

private slots:
    void readDeliversOnlyBytesInsideTheImage_data();
    void readDeliversOnlyBytesInsideTheImage();
    void loadReplacesContentsAndRewinds();
    void loadOfMissingFileNamesThePath();
    void loadOfEndlessDeviceStopsAtTheLimit();
    void saveReplacesAnExistingFile();
    void saveIntoMissingFolderFails();
    void saveCutShortKeepsThePath_data();
    void saveCutShortKeepsThePath();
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
    QCOMPARE(stream.Position(), position + delivered.size());
}

void TestMemoryStream::loadReplacesContentsAndRewinds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("TES4");
    file.close();

    TMemoryStream stream;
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
    QCOMPARE(stream.Size(), 4);
}

void TestMemoryStream::loadOfEndlessDeviceStopsAtTheLimit()
{
    // A device reports no size, so only the bytes read can tell that it is too large.
    TMemoryStream stream;
    stream.Write("kept", 4);
    try {
        stream.LoadFromFile(QStringLiteral("/dev/zero"));
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Cannot open file /dev/zero: it is larger than 2147483647 bytes"));
    }
    QCOMPARE(stream.Size(), 4);
}

void TestMemoryStream::saveReplacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.ess");
    QVERIFY(writeFile(path, pattern(5000)));

    TMemoryStream stream;
    stream.Write("TES4SAVEGAME", 12);
    stream.SaveToFile(path);
    QCOMPARE(readFile(path), QByteArray("TES4SAVEGAME"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"copy.ess"});
}

void TestMemoryStream::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/copy.ess");
    TMemoryStream stream;
    stream.Write("TES4", 4);
    QVERIFY_THROWS_EXCEPTION(TFileWriteError, stream.SaveToFile(path));
    QVERIFY(!QFile::exists(path));
}

// A full disk, played by a file-size limit: the write is cut short after limit bytes.
void TestMemoryStream::saveCutShortKeepsThePath_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existing");

    QTest::newRow("small image, new file") << 300 << false;
    QTest::newRow("small image over an existing file") << 300 << true;
    QTest::newRow("image larger than the write buffer") << 100000 << true;
}

void TestMemoryStream::saveCutShortKeepsThePath()
{
    QFETCH(int, size);
    QFETCH(bool, existing);

    QTemporaryDir dir;
    const QString path = dir.filePath("copy.ess");
    const QByteArray before = existing ? QByteArray("the earlier copy") : QByteArray();
    if (existing)
        QVERIFY(writeFile(path, before));
    TMemoryStream stream;
    const QByteArray image = pattern(size);
    stream.Write(image.constData(), qint32(image.size()));

    const int result = runWithFileSizeLimit(100, [&] {
        try {
            stream.SaveToFile(path);
            return 1;
        } catch (const TFileWriteError &) {
            return 0;
        }
    });
    QCOMPARE(result, 0);
    QCOMPARE(QFile::exists(path), existing);
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{"copy.ess"} : QStringList{});
}

QTEST_GUILESS_MAIN(TestMemoryStream)
#include "tst_memorystream.moc"
