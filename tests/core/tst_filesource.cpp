// SPDX-License-Identifier: MIT
#include "core/bytepatcher.h"
#include "core/filesource.h"
#include "core/savegamelocator.h"
#include "tests/core/fakefrontend.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/errors.h"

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
#include <optional>
#ifdef Q_OS_UNIX
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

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

    QTemporaryDir FDir;
    TFakeFrontEnd FFrontEnd;
    // A fresh one for every case: on Windows no file takes a name that an open reader holds.
    std::optional<TFileSource> FSource;
    QString FOpenPath;
    QString FSavePath;
};

void TestFileSource::init()
{
    FFrontEnd = TFakeFrontEnd();
    FSource.reset();
    FSource.emplace();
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

void TestFileSource::findsTheMarkerAcrossPieces_data()
{
    QTest::addColumn<qint64>("markerOffset");
    QTest::addColumn<int>("trailing");

    // The first read takes a page; the search reads on in pieces, each beginning the marker's
    // length less one before the end of the one before.
    const TFileReadSizes sizes;
    const qint64 first = sizes.first;
    const qint64 second = first - 11 + sizes.piece;
    const qint64 third = second - 11 + sizes.piece;
    QTest::newRow("last whole marker in the first read") << first - 12 << 10;
    QTest::newRow("one letter in the next piece") << first - 11 << 10;
    QTest::newRow("one letter in the first read") << first - 1 << 10;
    QTest::newRow("across the end of the second piece") << second - 6 << 10;
    QTest::newRow("last whole marker in the third piece") << third - 12 << 10;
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
    // searches every part in turn.
    const TRunBeside noThread = [](const std::function<void()> &) {
        return std::function<void()>();
    };
    for (const TRunBeside &runBeside : {TRunBeside(), noThread}) {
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
    QTest::newRow("removed") << "remove";
}

void TestFileSource::changedSavegameIsNotCopied()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, change);

    const TSavegameBuilder save = wellFormedSavegame();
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
    if (change == "truncate") {
        QVERIFY(file.resize(0));
    } else if (change == "swap") {
        const QString swapped = FDir.filePath("other.ess");
        QVERIFY(save.writeTo(swapped));
        QCOMPARE(::rename(QFile::encodeName(swapped).constData(), name.constData()), 0);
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
    QTest::newRow("swapped for another file") << "swap" << true;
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
    } else if (change == "touch") {
        struct stat status
        {};
        QCOMPARE(stat(name.constData(), &status), 0);
        status.st_mtim.tv_sec += 1;
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    } else if (change == "swap") {
        const QString swapped = FDir.filePath("other.ess");
        QVERIFY(save.writeTo(swapped));
        QCOMPARE(::rename(QFile::encodeName(swapped).constData(), name.constData()), 0);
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
