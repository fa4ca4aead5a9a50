// SPDX-License-Identifier: MIT
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/fileload.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 MiB = qint64(1) << 20;
// Every 64 KiB of the test files holds a word that names its own place; the rest is a hole.
constexpr qint64 MarkerStep = 64 << 10;

QByteArray markerAt(qint64 offset)
{
    return QByteArray::number(offset, 16).rightJustified(16, '.');
}

// A sparse file of size bytes that shows any stretch read twice, skipped or put in the wrong
// place: each marker names its own offset, and a stretch read into the wrong place, or not at
// all, leaves markers that name other offsets, or none.
bool makeMarkedFile(const QString &path, qint64 size)
{
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly) && file.resize(size);
    for (qint64 offset = 0; ok && offset + 16 <= size; offset += MarkerStep)
        ok = file.seek(offset) && file.write(markerAt(offset)) == 16;
    // The last bytes too, so that a read that stops early shows.
    if (ok && size >= 16)
        ok = file.seek(size - 16) && file.write("the file's end..", 16) == 16;
    return file.flush() && ok;
}

// What another program does to the file: writes bytes at offset, or cuts it to size.
bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool cutTo(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(size);
}

// Where the image differs from the marked file; empty when it holds the file exactly.
QString firstDifference(const TImageBuffer &image, qint64 size)
{
    if (image.size() != size)
        return QStringLiteral("%1 bytes in place of %2").arg(image.size()).arg(size);
    QByteArray expected(size, '\0');
    for (qint64 offset = 0; offset + 16 <= size; offset += MarkerStep)
        std::memcpy(expected.data() + offset, markerAt(offset).constData(), 16);
    if (size >= 16)
        std::memcpy(expected.data() + size - 16, "the file's end..", 16);
    for (qint64 at = 0; at < size; at += MarkerStep) {
        const qint64 length = std::min(MarkerStep, size - at);
        if (std::memcmp(image.data() + at, expected.constData() + at, std::size_t(length)) != 0)
            return QStringLiteral("the 64 KiB at %1 hold %2")
                .arg(at)
                .arg(QString::fromLatin1(QByteArray(image.data() + at, 16)));
    }
    return {};
}

// Sets the file's modification time into the past, so that any later write shows in it.
bool ageFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000),
                            QFileDevice::FileModificationTime);
}

// What another program does to the file once it is open.
enum class TChange
{
    Truncated,
    TruncatedToNothing,
    Appended,
    RewrittenInPlace,
    // Another file of the same size and time takes the name: only its identity tells.
    ReplacedAtItsName,
};

} // namespace

Q_DECLARE_METATYPE(TChange)

class TestFileLoad : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void parallelReadPutsEveryStretchInPlace_data();
    void parallelReadPutsEveryStretchInPlace();
    void fileChangedWhileReadIsRefused_data();
    void fileChangedWhileReadIsRefused();
    void systemFileHoldsWhatItDelivers_data();
    void systemFileHoldsWhatItDelivers();
    void systemFilesAndRegularOnesInTurn();
    void sizeLimitHoldsAtItsEdges_data();
    void sizeLimitHoldsAtItsEdges();
    void streamRefusesOneByteAboveItsLimit();
};

void TestFileLoad::cleanup()
{
    loadTestHooks() = TLoadTestHooks();
}

void TestFileLoad::parallelReadPutsEveryStretchInPlace_data()
{
    QTest::addColumn<qint64>("size");

    QTest::newRow("just below two stretches: one thread") << 32 * MiB - 1;
    QTest::newRow("two stretches exactly") << 32 * MiB;
    QTest::newRow("three stretches and an odd tail") << 48 * MiB + 13;
    QTest::newRow("four stretches, not on a boundary") << 97 * MiB + 4097;
}

void TestFileLoad::parallelReadPutsEveryStretchInPlace()
{
    QFETCH(qint64, size);

    QTemporaryDir dir;
    const QString path = dir.filePath("large.ess");
    QVERIFY(makeMarkedFile(path, size));
    const TImageBuffer image = loadFile(path, TMemoryStream::MaxSize);
    const QString difference = firstDifference(image, size);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestFileLoad::fileChangedWhileReadIsRefused_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<TChange>("change");

    // A small file is read in one piece, a large one in stretches at once.
    for (const qint64 size : {qint64(300), 80 * MiB + 5}) {
        const char *read = size < 32 * MiB ? "read whole" : "read in stretches";
        QTest::addRow("%s, truncated halfway", read) << size << TChange::Truncated;
        QTest::addRow("%s, truncated to nothing", read) << size << TChange::TruncatedToNothing;
        QTest::addRow("%s, appended to", read) << size << TChange::Appended;
        QTest::addRow("%s, rewritten at the same size", read) << size << TChange::RewrittenInPlace;
        QTest::addRow("%s, replaced at its name", read) << size << TChange::ReplacedAtItsName;
    }
}

void TestFileLoad::fileChangedWhileReadIsRefused()
{
    SKIP_UNLESS_POSIX("another program writing or replacing the file while it is read; the Windows "
                      "reader's sharing refuses writers (tst_windowssave)");
    QFETCH(qint64, size);
    QFETCH(TChange, change);

    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QVERIFY(makeMarkedFile(path, size));
    QVERIFY(ageFile(path));
    bool changed = false;
    loadTestHooks().beforeReading = [&] {
        switch (change) {
        case TChange::Truncated:
            changed = cutTo(path, size / 2);
            break;
        case TChange::TruncatedToNothing:
            changed = cutTo(path, 0);
            break;
        case TChange::Appended:
            changed = writeAt(path, size, "more");
            break;
        case TChange::RewrittenInPlace:
            changed = writeAt(path, size / 2, "other bytes");
            break;
        case TChange::ReplacedAtItsName: {
            const QString other = dir.filePath("other.ess");
            changed = makeMarkedFile(other, size) && writeAt(other, size / 2, "other bytes") &&
                      ageFile(other) &&
                      std::rename(QFile::encodeName(other).constData(),
                                  QFile::encodeName(path).constData()) == 0;
            break;
        }
        }
    };

    TMemoryStream stream;
    stream.Write("kept", 4);
    try {
        stream.LoadFromFile(path);
        QFAIL("no error raised");
    } catch (const TFileReadError &error) {
        QCOMPARE(error.message(), QDir::toNativeSeparators(path) + " changed while it was read");
    }
    QVERIFY(changed);
    QCOMPARE(QByteArray(stream.Memory(), stream.Size()), QByteArray("kept"));
}

// The system's files report a size that is not their content: 0 in /proc, a page in /sys.
void TestFileLoad::systemFileHoldsWhatItDelivers_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("/proc, size 0") << QStringLiteral("/proc/version");
    QTest::newRow("/proc, size 0, longer than a page") << QStringLiteral("/proc/self/maps");
    QTest::newRow("/sys, a page") << QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
}

void TestFileLoad::systemFileHoldsWhatItDelivers()
{
    SKIP_UNLESS_POSIX("the system's own files in /proc and /sys");
    QFETCH(QString, path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("this system file is not there");
    const QByteArray delivered = file.readAll();
    QVERIFY2(QFileInfo(path).size() != delivered.size(), "the file reports its true size");

    TMemoryStream stream;
    stream.Write(QByteArray(8192, '\1').constData(), 8192);
    stream.LoadFromFile(path);
    // A process's map changes as it runs: its first line stays.
    const QByteArray image(stream.Memory(), stream.Size());
    if (path.endsWith("maps"))
        QCOMPARE(image.left(image.indexOf('\n')), delivered.left(delivered.indexOf('\n')));
    else
        QCOMPARE(image, delivered);
    QVERIFY(!image.contains('\1'));
}

// Whether a file system is the system's own is asked once for each device in a row: a page
// of /sys after a regular file, and a regular file after it, are each read as what they are.
void TestFileLoad::systemFilesAndRegularOnesInTurn()
{
    SKIP_UNLESS_POSIX("the system's own files in /proc and /sys");
    const QString system = QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
    QFile file(system);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("this system file is not there");
    const QByteArray delivered = file.readAll();
    QTemporaryDir dir;
    const QString regular = dir.filePath("save.ess");
    QVERIFY(writeFile(regular, QByteArray(5000, 'r')));

    for (const QString &path : {regular, system, system, regular, system, regular}) {
        TMemoryStream stream;
        stream.LoadFromFile(path);
        QCOMPARE(QByteArray(stream.Memory(), stream.Size()),
                 path == system ? delivered : QByteArray(5000, 'r'));
    }
}

void TestFileLoad::sizeLimitHoldsAtItsEdges_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("grown");  // while it is read
    QTest::addColumn<QString>("error"); // %1: the path; empty: it loads

    const qint64 limit = 3 * MiB;
    const QString tooLarge =
        "Cannot open file %1: it is larger than " + QString::number(limit) + " bytes";
    const QString changed = QStringLiteral("%1 changed while it was read");
    QTest::newRow("exactly the limit") << limit << qint64(0) << QString();
    QTest::newRow("one byte more") << limit + 1 << qint64(0) << tooLarge;
    QTest::newRow("grows to the limit") << limit - 1 << qint64(1) << changed;
    QTest::newRow("grows one byte past the limit") << limit << qint64(1) << tooLarge;
    QTest::newRow("grows far past the limit") << limit - 1 << 2 * MiB << tooLarge;
}

void TestFileLoad::sizeLimitHoldsAtItsEdges()
{
    QFETCH(qint64, size);
    QFETCH(qint64, grown);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QVERIFY(makeMarkedFile(path, size));
    if (grown > 0) {
        SKIP_UNLESS_POSIX("another program writing the file while it is read; the Windows "
                          "reader's sharing refuses it (tst_windowssave)");
        loadTestHooks().beforeReading = [&] {
            QVERIFY(writeAt(path, size, QByteArray(grown, 'g')));
        };
    }
    try {
        const TImageBuffer image = loadFile(path, 3 * MiB);
        QVERIFY2(error.isEmpty(), "no error raised");
        const QString difference = firstDifference(image, size);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    } catch (const TError &raised) {
        QCOMPARE(raised.message(), error.arg(QDir::toNativeSeparators(path)));
    }
}

// The image's own limit, 2147483647 bytes, on a sparse file that costs no disk: refused before a
// byte is read, so no memory is taken.
void TestFileLoad::streamRefusesOneByteAboveItsLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.ess");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(TMemoryStream::MaxSize + 1));
    file.close();

    TMemoryStream stream;
    try {
        stream.LoadFromFile(path);
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        QCOMPARE(error.message(), "Cannot open file " + QDir::toNativeSeparators(path) +
                                      ": it is larger than 2147483647 bytes");
    }
    QCOMPARE(stream.Size(), 0);
}

QTEST_GUILESS_MAIN(TestFileLoad)
#include "tst_fileload.moc"
