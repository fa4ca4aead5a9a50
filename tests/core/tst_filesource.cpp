// SPDX-License-Identifier: MIT
#include "core/bytepatcher.h"
#include "core/filesource.h"
#include "core/savegamelocator.h"
#include "tests/core/fakefrontend.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/processors.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#ifdef Q_OS_UNIX
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// Writes bytes over the file at offset, as another program would, leaving its size.
bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) &&
           file.write(bytes) == bytes.size();
}

// A savegame whose marker begins at markerOffset, so that it can stand across the end of the
// file reader's first piece.
TSavegameBuilder markerAt(qint64 markerOffset, int trailing = 10)
{
    TSavegameBuilder save;
    save.signature().filler(int(markerOffset - 14)).nameCount(1).name(TSavegameBuilder::Marker);
    save.fortyBytes().entries(1).block(QByteArray("\x00\x00\x00\x49", 4)).filler(trailing);
    return save;
}

} // namespace

class TestFileSource : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void findsTheMarkerAcrossPieces_data();
    void findsTheMarkerAcrossPieces();
    void largeFileWithoutTheMarker();
    void splitSearchFindsTheLowestMarker_data();
    void splitSearchFindsTheLowestMarker();
    void splitSearchFindsAMarkerByEveryEdge_data();
    void splitSearchFindsAMarkerByEveryEdge();
    void copiesThroughTheBuffer_data();
    void copiesThroughTheBuffer();
    void changedSavegameIsNotCopied_data();
    void changedSavegameIsNotCopied();
    void systemFileIsReadAsItDelivers();
    void changeSinceTheLoadIsSeen_data();
    void changeSinceTheLoadIsSeen();

private:
    // Writes the savegame and locates it through FSource as the command line does.
    void load(const TSavegameBuilder &save);
#ifdef Q_OS_UNIX
    // Puts another file with the savegame's bytes at its name, as a copy made with cp -p or
    // rsync -t: timesKept gives it the savegame's modification time too, so that only the file
    // itself differs.
    bool swapFor(const TSavegameBuilder &save, bool timesKept) const;
#endif

    QTemporaryDir FDir;
    TFakeFrontEnd FFrontEnd;
    // A fresh one for every case: on Windows no file takes a name that an open reader holds.
    // (Held by pointer: GCC 14 warns that an optional's reset reads its vector uninitialized.)
    std::unique_ptr<TFileSource> FSource;
    QString FOpenPath;
    QString FSavePath;
};

void TestFileSource::init()
{
    saveTestHooks() = TSaveTestHooks();
    FFrontEnd = TFakeFrontEnd();
    FSource = std::make_unique<TFileSource>();
    FOpenPath = FDir.filePath("save.ess");
    FSavePath = FDir.filePath("TNR_save.ess");
    QFile::remove(FOpenPath);
    QFile::remove(FSavePath);
}

void TestFileSource::load(const TSavegameBuilder &save)
{
    QVERIFY(save.writeTo(FOpenPath));
    FFrontEnd.open(FOpenPath);
    FFrontEnd.setSavePath(FSavePath);
    locateSavegameByte(FFrontEnd, *FSource);
}

#ifdef Q_OS_UNIX
bool TestFileSource::swapFor(const TSavegameBuilder &save, bool timesKept) const
{
    const QByteArray name = QFile::encodeName(FOpenPath);
    const QByteArray swapped = QFile::encodeName(FDir.filePath("other.ess"));
    struct stat status
    {};
    if (stat(name.constData(), &status) != 0 || !save.writeTo(QFile::decodeName(swapped)))
        return false;
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    if (timesKept && utimensat(AT_FDCWD, swapped.constData(), times, 0) != 0)
        return false;
    return ::rename(swapped.constData(), name.constData()) == 0;
}
#endif

void TestFileSource::findsTheMarkerAcrossPieces_data()
{
    QTest::addColumn<qint64>("markerOffset");
    QTest::addColumn<int>("trailing");

    // The first read takes a page; the search reads on in pieces, each beginning the marker's
    // length less one before the end of the one before: small ones through the file's start,
    // whole ones from the first that begins past it.
    const TFileReadSizes sizes;
    const qint64 first = sizes.first;
    const qint64 second = first - 11 + sizes.nearPiece;
    const qint64 third = second - 11 + sizes.nearPiece;
    qint64 wholeStart = first - 11;
    while (wholeStart < TFileReadSizes::NearPieces * sizes.nearPiece)
        wholeStart += sizes.nearPiece - 11;
    QTest::newRow("last whole marker in the first read") << first - 12 << 10;
    QTest::newRow("one letter in the next piece") << first - 11 << 10;
    QTest::newRow("one letter in the first read") << first - 1 << 10;
    QTest::newRow("across the end of the second piece") << second - 6 << 10;
    QTest::newRow("last whole marker in the third piece") << third - 12 << 10;
    QTest::newRow("across the end of the last small piece") << wholeStart + 5 << 10;
    QTest::newRow("last whole marker in the first whole piece")
        << wholeStart + sizes.piece - 12 << 10;
    QTest::newRow("far behind the start of a large file") << qint64(5 << 20) << (4 << 20);
}

void TestFileSource::findsTheMarkerAcrossPieces()
{
    QFETCH(qint64, markerOffset);
    QFETCH(int, trailing);

    const TSavegameBuilder save = markerAt(markerOffset, trailing);
    QCOMPARE(save.markerOffset(), markerOffset);
    load(save);
    QCOMPARE(FFrontEnd.status(), "Byte found");
    QCOMPARE(qint64(FFrontEnd.address()), save.address());
    QCOMPARE(FFrontEnd.byteValue(), 0x49);
    QCOMPARE(quint32(FFrontEnd.fourBytes()), 0x49000000u);
}

void TestFileSource::largeFileWithoutTheMarker()
{
    TSavegameBuilder save;
    save.signature().filler(10 << 20);
    load(save);
    QCOMPARE(FFrontEnd.status(), "Data not found");
}

void TestFileSource::splitSearchFindsTheLowestMarker_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<qint64>>("markers");

    // With pieces of 64 bytes the search behind the first piece, from 53 on, is split in up to
    // 39947 / 64 / 64 = 9 parts, part i starting at 53 + 39947 * i / parts. One thread keeps
    // the search whole; its rows put the markers where two parts would meet.
    for (const int threads : {1, 2, 3, 16}) {
        const qint64 parts = std::clamp(threads, 2, 9);
        const auto start = [parts](qint64 part) { return 53 + 39947 * part / parts; };
        const auto row = [threads](const char *name) -> QTestData & {
            return QTest::addRow("%d threads, %s", threads, name) << threads;
        };
        row("none") << QList<qint64>{};
        row("in the first piece") << QList<qint64>{20};
        row("early in the first part") << QList<qint64>{100};
        row("last start of the first part") << QList<qint64>{start(1) - 1};
        row("first start of the second part") << QList<qint64>{start(1)};
        row("across the first boundary") << QList<qint64>{start(1) - 6};
        row("across the last boundary") << QList<qint64>{start(parts - 1) - 6};
        row("at the end of the file") << QList<qint64>{40000 - 12};
        row("in the last part and in the first") << QList<qint64>{39000, 5000};
        row("early in the second part, late in the first")
            << QList<qint64>{start(1) + 1, start(1) - 1000};
        row("two in the last part") << QList<qint64>{39500, start(parts - 1) + 100};
        QList<qint64> acrossEach;
        for (qint64 part = parts - 1; part > 0; --part)
            acrossEach << start(part) - 3;
        row("across each boundary") << acrossEach;
    }
}

void TestFileSource::splitSearchFindsTheLowestMarker()
{
    QFETCH(int, threads);
    QFETCH(QList<qint64>, markers);

    QByteArray bytes(40000, '\0');
    bytes.replace(0, 12, TSavegameBuilder::Signature);
    for (const qint64 at : markers)
        bytes.replace(qsizetype(at), 12, TSavegameBuilder::Marker);
    QVERIFY(writeFile(FOpenPath, bytes));

    TFakeFrontEnd fromImage;
    fromImage.open(FOpenPath);
    locateSavegameByte(fromImage, fromImage.saveData());
    // Once with a thread for each part, once where no thread can be had and this thread
    // searches every part in turn, and once with every later part searched to its end before
    // the first one starts: the order that threads give only now and then, in which a later
    // part's match comes first.
    const TRunBeside noThread = [](const std::function<void()> &) {
        return std::function<void()>();
    };
    const TRunBeside laterPartsFirst = [](const std::function<void()> &work) {
        work();
        return std::function<void()>([] {});
    };
    for (const TRunBeside &runBeside : {TRunBeside(), noThread, laterPartsFirst}) {
        TFileSource smallPieces(
            {.piece = 64, .first = 64, .searchThreads = threads, .runBeside = runBeside});
        FFrontEnd.open(FOpenPath);
        locateSavegameByte(FFrontEnd, smallPieces);

        QCOMPARE(FFrontEnd.status(), markers.isEmpty() ? "Data not found" : "Byte found");
        QCOMPARE(FFrontEnd.status(), fromImage.status());
        QCOMPARE(FFrontEnd.address(), fromImage.address());
        QCOMPARE(FFrontEnd.byteValue(), fromImage.byteValue());
        QCOMPARE(FFrontEnd.fourBytes(), fromImage.fourBytes());
    }
}

void TestFileSource::splitSearchFindsAMarkerByEveryEdge_data()
{
    QTest::addColumn<qint64>("pieceSize");
    QTest::addColumn<int>("threads");     // 0: one for each processor the process may use
    QTest::addColumn<bool>("everyStart"); // or only the sizes

    // Pieces that hold a marker and a few bytes more put an edge within a few bytes of every
    // start; larger ones step their last piece through more lengths.
    QTest::newRow("pieces of 16 bytes, two parts") << qint64(16) << 2 << true;
    QTest::newRow("pieces of 16 bytes, three parts") << qint64(16) << 3 << false;
    QTest::newRow("pieces of 16 bytes, a part for each processor") << qint64(16) << 0 << false;
    QTest::newRow("pieces of 64 bytes, two parts") << qint64(64) << 2 << false;
}

// A search long enough to be split into parts, however many there are: a marker at every start
// in a file, which puts one across and beside every edge of every piece and part, and a marker
// in the last 12 bytes of files of consecutive sizes, which gives the last part every length of
// its last piece, down to exactly a marker's.
void TestFileSource::splitSearchFindsAMarkerByEveryEdge()
{
    QFETCH(qint64, pieceSize);
    QFETCH(int, threads);
    QFETCH(bool, everyStart);
    if (!TestPlatform::isPosix && (everyStart || threads == 0))
        QSKIP("POSIX only: hundreds of thousands of reads of 16 bytes, which take a minute under "
              "Wine; the parts' edges are the same code on Windows");

    const qint64 parts = threads > 0 ? threads : usableProcessorCount();
    // A part takes 64 pieces at least, and a search of fewer than 128 is not split: the file
    // holds enough for every part behind the first piece, which the signature's read brings.
    const qint64 size = (std::max<qint64>(128, 64 * parts) + 2) * pieceSize;
    // A part's length grows by a byte for every so many bytes of the file, one for each part:
    // these sizes step the last part's length through a piece's stride.
    const qint64 sizes = (pieceSize - 11) * parts + 1;

    QByteArray bytes = fillerBytes(int(size + sizes));
    bytes.replace(0, 12, TSavegameBuilder::Signature);
    // A source of its own each time, so that the file is not open while it is written. The
    // parts are searched in this thread, the later ones first: where the parts end is what is
    // tested here, and a thread for each part of thousands of searches costs more than they do.
    const TRunBeside inThisThread = [](const std::function<void()> &work) {
        work();
        return std::function<void()>([] {});
    };
    const auto found = [&] {
        TFileSource source({.piece = pieceSize,
                            .first = pieceSize,
                            .searchThreads = threads,
                            .runBeside = inThisThread});
        source.load(FOpenPath);
        char signature[12];
        source.read(signature, 12);
        return source.findMarker(12);
    };

    QVERIFY(writeFile(FOpenPath, bytes.left(size)));
    for (qint64 at = 12; everyStart && at + 12 <= size; ++at) {
        QVERIFY(writeAt(FOpenPath, at, TSavegameBuilder::Marker));
        const qint64 start = found();
        if (start != at)
            QFAIL(qPrintable(QStringLiteral("a marker at %1 of %2 bytes found at %3")
                                 .arg(at)
                                 .arg(size)
                                 .arg(start)));
        QVERIFY(writeAt(FOpenPath, at, bytes.mid(at, 12)));
    }
    for (qint64 length = size; length < size + sizes; ++length) {
        QByteArray file = bytes.left(length);
        file.replace(length - 12, 12, TSavegameBuilder::Marker);
        QVERIFY(QFile::remove(FOpenPath) && writeFile(FOpenPath, file));
        const qint64 start = found();
        if (start != length - 12)
            QFAIL(qPrintable(QStringLiteral("a marker in the last 12 of %1 bytes found at %2")
                                 .arg(length)
                                 .arg(start)));
    }
}

void TestFileSource::copiesThroughTheBuffer_data()
{
    QTest::addColumn<qint64>("markerOffset");
    QTest::addColumn<int>("trailing");

    QTest::newRow("smaller than a piece") << qint64(20) << 10;
    QTest::newRow("byte in the first of three pieces") << qint64(20) << 600000;
    QTest::newRow("byte in the second piece, file ends on a piece")
        << TFileSource::PieceSize << int(TFileSource::PieceSize - 72);
}

void TestFileSource::copiesThroughTheBuffer()
{
    QFETCH(qint64, markerOffset);
    QFETCH(int, trailing);

    const TSavegameBuilder save = markerAt(markerOffset, trailing);
    load(save);
    patchSavegame(FFrontEnd, *FSource);

    QCOMPARE(FFrontEnd.status(), "Write success");
    QCOMPARE(readFile(FSavePath), patched(save, 0x40));
    QCOMPARE(readFile(FOpenPath), save.bytes());
}

// Another program changes the savegame between the load and FixMe. The window's copy comes from
// its image; a copy read from the file would no longer be the savegame located, so none is made.
void TestFileSource::changedSavegameIsNotCopied_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("rewritten in place") << "rewrite";
    QTest::newRow("an unread byte changed, time moved on") << "unread byte";
    QTest::newRow("a walked byte changed, size and time kept") << "walked byte";
    QTest::newRow("truncated to nothing") << "truncate";
    QTest::newRow("swapped for another file") << "swap";
    QTest::newRow("swapped for a copy of the same size and time") << "swap, times kept";
    QTest::newRow("removed") << "remove";
    // The copy is read piece by piece as it is written: a byte of the last piece changed
    // after the first is written would tear the copy.
    QTest::newRow("a late byte changed while the copy is written") << "while written";
}

void TestFileSource::changedSavegameIsNotCopied()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, change);

    // Three pieces where the copy is written while it is read.
    const TSavegameBuilder save =
        wellFormedSavegame("\x00\x00\x00\x49", change == "while written" ? 600000 : 10);
    load(save);
    const QByteArray name = QFile::encodeName(FOpenPath);
    struct stat before
    {};
    QCOMPARE(stat(name.constData(), &before), 0);
    QByteArray other = save.bytes();
    if (change == "rewrite") {
        for (char &byte : other)
            byte = char(~byte);
    } else if (change == "unread byte") {
        other[other.size() - 1] = char(~other.back());
        before.st_mtim.tv_sec += 1;
    } else if (change == "walked byte") {
        other[save.blockLengthOffset()] = char(other[save.blockLengthOffset()] ^ 1);
    }

    QFile file(FOpenPath);
    bool changedWhileWritten = false;
    if (change == "truncate") {
        QVERIFY(file.resize(0));
    } else if (change.startsWith("swap")) {
        QVERIFY(swapFor(save, change == "swap, times kept"));
    } else if (change == "while written") {
        saveTestHooks().call = [&](TSaveCall call) {
            if (call == TSaveCall::Write && !changedWhileWritten)
                changedWhileWritten = writeAt(FOpenPath, save.bytes().size() - 1, "!");
            return 0;
        };
    } else if (change == "remove") {
        QVERIFY(file.remove());
    } else {
        // Over the same bytes, without truncating.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        file.close();
        if (change != "rewrite") {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        }
    }
    patchSavegame(FFrontEnd, *FSource);
    if (change == "while written")
        QVERIFY(changedWhileWritten);

    QCOMPARE(FFrontEnd.status(), "Write failed");
    QCOMPARE(FFrontEnd.writeError(), FOpenPath + " changed while it was read");
    QVERIFY(!QFileInfo::exists(FSavePath));
    const QStringList left = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, change == "remove" ? QStringList() : QStringList{"save.ess"});
#else
    QSKIP("POSIX only: another program writing, replacing or removing the savegame while it is "
          "open; the Windows reader's sharing refuses writers (tst_windowssave)");
#endif
}

// /proc reports no size for what it makes as it is read: the reader takes what it delivers, as
// the image does, and finds a text there, not an empty file.
void TestFileSource::systemFileIsReadAsItDelivers()
{
#ifdef Q_OS_UNIX
    FFrontEnd.open(QStringLiteral("/proc/self/status"));
    QCOMPARE(locateSavegameByte(FFrontEnd, *FSource), TLoadOutcome::NotASavegame);
#else
    QSKIP("POSIX only: the system's own files in /proc");
#endif
}

// What the command line checks once a savegame is located, so that inspect reports nothing of a
// file that another program changed while it was read.
void TestFileSource::changeSinceTheLoadIsSeen_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("seen");

    QTest::newRow("unchanged") << "none" << false;
    QTest::newRow("appended to") << "append" << true;
    QTest::newRow("truncated") << "truncate" << true;
    QTest::newRow("its time moved on") << "touch" << true;
    QTest::newRow("its time moved on by a nanosecond") << "touch 1 ns" << true;
    QTest::newRow("swapped for another file") << "swap" << true;
    QTest::newRow("swapped for a copy of the same size and time") << "swap, times kept" << true;
}

void TestFileSource::changeSinceTheLoadIsSeen()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, change);
    QFETCH(bool, seen);

    const TSavegameBuilder save = wellFormedSavegame();
    load(save);
    QCOMPARE(FFrontEnd.status(), "Byte found");
    const QByteArray name = QFile::encodeName(FOpenPath);
    QFile file(FOpenPath);
    if (change == "append") {
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("more"), qint64(4));
        file.close();
    } else if (change == "truncate") {
        QVERIFY(file.resize(save.bytes().size() - 1));
    } else if (change.startsWith("touch")) {
        struct stat status
        {};
        QCOMPARE(stat(name.constData(), &status), 0);
        if (change == "touch")
            status.st_mtim.tv_sec += 1;
        else
            status.st_mtim.tv_nsec = (status.st_mtim.tv_nsec + 1) % 1000000000;
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    } else if (change.startsWith("swap")) {
        QVERIFY(swapFor(save, change == "swap, times kept"));
    }

    QString error;
    try {
        FSource->checkUnchanged();
    } catch (const TFileReadError &changed) {
        error = changed.message();
    }
    QCOMPARE(error, seen ? FOpenPath + " changed while it was read" : QString());
#else
    QSKIP("POSIX only: another program writing, replacing or removing the savegame while it is "
          "open; the Windows reader's sharing refuses writers (tst_windowssave)");
#endif
}

QTEST_GUILESS_MAIN(TestFileSource)
#include "tst_filesource.moc"
