// SPDX-License-Identifier: MIT
#include "core/bytepatcher.h"
#include "core/savegamelocator.h"
#include "tests/core/fakefrontend.h"
#include "tests/fixtures/filesizelimit.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/atomicsave.h"
#include "toolkit/core/errors.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <bit>

class TestBytePatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void patchesTheLocatedByte_data();
    void patchesTheLocatedByte();
    void replacesAnExistingFile_data();
    void replacesAnExistingFile();
    void nanAfterThePatchIsRaisedOnceSaved();
    void refusesAnAddressOutsideTheImage_data();
    void refusesAnAddressOutsideTheImage();
    void missingOutputFolderFails();
    void fullDiskKeepsTheOutputPath_data();
    void fullDiskKeepsTheOutputPath();
    void copyIsTheImageAsLoaded_data();
    void copyIsTheImageAsLoaded();
    void outputTakenDuringTheSaveIsKept();

private:
    // Writes the savegame, locates it as the window does after Open and proposes the copy
    // TNR_save.ess beside it.
    void load(const TSavegameBuilder &save);
    // Checks what the window shows after FixMe ran to its end.
    void verifyCycleClosed(const QString &status, int byte, quint32 fourBytes);

    QTemporaryDir FDir;
    TFakeFrontEnd FFrontEnd;
    QString FOpenPath;
    QString FSavePath;
};

void TestBytePatcher::init()
{
    // A new front end also drops the preset, the replace mode and the image that the case before
    // may have left.
    FFrontEnd = TFakeFrontEnd();
    FOpenPath = FDir.filePath("save.ess");
    FSavePath = FDir.filePath("TNR_save.ess");
    // The result is ignored on purpose: before the first case there is nothing to remove.
    QFile::remove(FOpenPath);
    QFile::remove(FSavePath);
}

void TestBytePatcher::cleanup()
{
    // A hook may capture this test and write files, so it must be gone before another case saves.
    // cleanup() also runs after a failed case.
    saveTestHooks() = TSaveTestHooks();
}

// The locator has to report the byte as found, so even a savegame cut short for a test must be one
// that it accepts.
void TestBytePatcher::load(const TSavegameBuilder &save)
{
    QVERIFY(save.writeTo(FOpenPath));
    FFrontEnd.open(FOpenPath);
    FFrontEnd.setSavePath(FSavePath);
    // Enabled by hand, so that finding it disabled afterwards shows that patchSavegame() did it.
    FFrontEnd.setSaveEnabled(true);
    QCOMPARE(locateSavegameByte(FFrontEnd, FFrontEnd.saveData()), TLoadOutcome::Found);
    QCOMPARE(FFrontEnd.status(), "Byte found");
    // Drops what opening and locating logged; the tests compare the whole log with what
    // patchSavegame() adds.
    FFrontEnd.log.clear();
}

void TestBytePatcher::verifyCycleClosed(const QString &status, int byte, quint32 fourBytes)
{
    QCOMPARE(FFrontEnd.log, (QStringList{"status " + status, "fixme off", "save off"}));
    QCOMPARE(FFrontEnd.byteValue(), byte);
    QCOMPARE(quint32(FFrontEnd.fourBytes()), fourBytes);
    // The same 32 bits read as a float: 0x40000000 shows 2.0.
    QCOMPARE(FFrontEnd.floatValue(), double(std::bit_cast<float>(fourBytes)));
    QVERIFY(!FFrontEnd.isFixMeEnabled());
    QVERIFY(!FFrontEnd.isSaveEnabled());
    QCOMPARE(FFrontEnd.saveData().Size(), 0);
    QCOMPARE(FFrontEnd.saveData().Position(), 0);
}

void TestBytePatcher::patchesTheLocatedByte_data()
{
    QTest::addColumn<QByteArray>("fourBytes");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("byte");
    QTest::addColumn<quint32>("patchedFourBytes");

    // The length is needed, as the text begins with a zero byte and would otherwise end there. The
    // bytes are little-endian: 00 00 00 49 is 0x49000000, the float 524288, and the located byte
    // is the highest one.
    const QByteArray stuck("\x00\x00\x00\x49", 4);
    QTest::newRow("stuck 49 set to 40") << stuck << "40" << 0x40 << 0x40000000u;
    QTest::newRow("preset equal to the byte") << stuck << "49" << 0x49 << 0x49000000u;
    QTest::newRow("preset emptied: 00") << stuck << "" << 0x00 << 0x00000000u;
    QTest::newRow("preset C0 over 40000000: -2")
        << QByteArray("\x00\x00\x00\x40", 4) << "C0" << 0xC0 << 0xC0000000u;
    // 0x7F000000 has the exponent 254, the largest of a finite float. One more bit, as in
    // nanAfterThePatchIsRaisedOnceSaved(), makes it 255.
    QTest::newRow("preset 7F over 49000000: finite") << stuck << "7F" << 0x7F << 0x7F000000u;
    QTest::newRow("low three bytes kept")
        << QByteArray("\x12\x34\x56\x49", 4) << "40" << 0x40 << 0x40563412u;
}

void TestBytePatcher::patchesTheLocatedByte()
{
    QFETCH(QByteArray, fourBytes);
    QFETCH(QString, preset);
    QFETCH(int, byte);
    QFETCH(quint32, patchedFourBytes);

    const TSavegameBuilder save = wellFormedSavegame(fourBytes);
    load(save);
    FFrontEnd.setPresetText(preset);
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteSuccess);

    verifyCycleClosed("Write success", byte, patchedFourBytes);
    // Closing the cycle leaves the address and the preset on display.
    QCOMPARE(qint64(FFrontEnd.address()), save.address());
    QCOMPARE(FFrontEnd.presetText(), preset);
    QCOMPARE(readFile(FSavePath), patched(save, byte));
    QCOMPARE(readFile(FOpenPath), save.bytes());
}

void TestBytePatcher::replacesAnExistingFile_data()
{
    QTest::addColumn<bool>("overOpened");

    QTest::newRow("an earlier copy") << false;
    QTest::newRow("the opened savegame") << true;
}

void TestBytePatcher::replacesAnExistingFile()
{
    QFETCH(bool, overOpened);

    const TSavegameBuilder save = wellFormedSavegame(QByteArray("\x00\x00\x00\x49", 4));
    load(save);
    // In both rows a file already stands at the output path when the save begins.
    if (overOpened)
        FFrontEnd.setSavePath(FOpenPath);
    else
        QVERIFY(TSavegameBuilder().filler(1000).writeTo(FSavePath));
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteSuccess);

    QCOMPARE(FFrontEnd.status(), "Write success");
    // No preset was set here, so 40 is the one the front end starts with; the tests below rely on
    // it too.
    QCOMPARE(readFile(FFrontEnd.savePath()), patched(save, 0x40));
}

void TestBytePatcher::nanAfterThePatchIsRaisedOnceSaved()
{
    // 00 00 C0 49 is 0x49C00000. With 7F as its highest byte it becomes 0x7FC00000: exponent 255
    // and a nonzero fraction, a NaN.
    const TSavegameBuilder save = wellFormedSavegame(QByteArray("\x00\x00\xc0\x49", 4));
    load(save);
    const double shownFloat = FFrontEnd.floatValue();
    FFrontEnd.setPresetText("7F");

    // The float display throws only after the file is written and the status set. The steps that
    // close the cycle are skipped, so both buttons stay enabled and the image stays loaded,
    // already patched.
    QVERIFY_THROWS_EXCEPTION(TInvalidOpError, patchSavegame(FFrontEnd, FFrontEnd.saveData()));
    QCOMPARE(FFrontEnd.log, QStringList{"status Write success"});
    QCOMPARE(readFile(FSavePath), patched(save, 0x7F));
    QCOMPARE(quint32(FFrontEnd.fourBytes()), 0x7FC00000u);
    QCOMPARE(FFrontEnd.floatValue(), shownFloat);
    QVERIFY(FFrontEnd.isFixMeEnabled());
    QVERIFY(FFrontEnd.isSaveEnabled());
    QCOMPARE(QByteArray(FFrontEnd.saveData().Memory(), FFrontEnd.saveData().Size()),
             patched(save, 0x7F));
}

void TestBytePatcher::refusesAnAddressOutsideTheImage_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("address");

    TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49", 0);
    // Offsets run from 0 to size - 1, so an address equal to the size is the first one outside.
    save.cutAt(save.address());
    QTest::newRow("at the end") << save.bytes() << save.address();
    // Cuts the same builder further, so this row must follow the longer one. With a marker at 100
    // the image ends at 112 and the address is 151.
    save.cutAt(save.markerOffset() + 12);
    QTest::newRow("past the end: the image ends with the name list")
        << save.bytes() << save.markerOffset() + 12 + 39;
}

void TestBytePatcher::refusesAnAddressOutsideTheImage()
{
    QFETCH(QByteArray, image);
    QFETCH(qint64, address);

    load(TSavegameBuilder().raw(image));
    QCOMPARE(qint64(FFrontEnd.address()), address);
    // Taken before the patch, which replaces the highest byte on display even though the write
    // then fails; the lower three must stay as the locator left them.
    const quint32 fourBytes = quint32(FFrontEnd.fourBytes());
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteFailed);

    verifyCycleClosed("Write failed", 0x40, (fourBytes & 0x00FFFFFF) | 0x40000000);
    QVERIFY(!QFile::exists(FSavePath));
    QCOMPARE(readFile(FOpenPath), image);
}

void TestBytePatcher::missingOutputFolderFails()
{
    load(wellFormedSavegame(QByteArray("\x00\x00\x00\x49", 4)));
    FFrontEnd.setSavePath(FDir.filePath("missing/TNR_save.ess"));
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteFailed);

    verifyCycleClosed("Write failed", 0x40, 0x40000000);
    QVERIFY(!QFileInfo::exists(FDir.filePath("missing")));
}

// A full disk, played by a file-size limit in a child process.
void TestBytePatcher::fullDiskKeepsTheOutputPath_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("trailing");

    // The trailing bytes take the savegame past the limit of 100 bytes set below, so that its
    // write is cut short.
    QTest::newRow("a new copy") << "TNR_save.ess" << 60;
    QTest::newRow("an earlier copy") << "earlier.ess" << 60;
    QTest::newRow("the opened savegame") << "save.ess" << 60;
    QTest::newRow("the opened savegame, larger than the write buffer") << "save.ess" << 100000;
}

void TestBytePatcher::fullDiskKeepsTheOutputPath()
{
    SKIP_UNLESS_POSIX("a file-size limit (RLIMIT_FSIZE) cut short; on Windows a full disk is a "
                      "failed write, tst_windowssave");
    QFETCH(QString, output);
    QFETCH(int, trailing);

    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49", trailing);
    load(save);
    // Made for every row, so that the rows writing elsewhere also show it left in place.
    const QString earlier = FDir.filePath("earlier.ess");
    QVERIFY(TSavegameBuilder().raw("the earlier copy").writeTo(earlier));
    FFrontEnd.setSavePath(FDir.filePath(output));
    // Hidden files are listed too, so that a temporary file left behind would show.
    const QStringList filesBefore = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray outputBefore = readFile(FFrontEnd.savePath());

    // The child works on its own copy of the front end, so what it finds can come back only as its
    // exit status. The files are checked afterwards, in the parent.
    const int status = runWithFileSizeLimit(100, [this] {
        const TPatchOutcome outcome = patchSavegame(FFrontEnd, FFrontEnd.saveData());
        return outcome == TPatchOutcome::WriteFailed && FFrontEnd.status() == "Write failed" &&
                       FFrontEnd.saveData().Size() == 0
                   ? 0
                   : 1;
    });
    QCOMPARE(status, 0);
    QCOMPARE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(readFile(FFrontEnd.savePath()), outputBefore);
    QCOMPARE(readFile(FOpenPath), save.bytes());
    // init() removes only the other two names, and outputTakenDuringTheSaveIsKept() compares the
    // folder's whole listing.
    QFile::remove(earlier);
}

// Another program changes the savegame between the load and FixMe: the copy is still the
// savegame as it was loaded, patched.
void TestBytePatcher::copyIsTheImageAsLoaded_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("rewritten in place") << "rewrite";
    QTest::newRow("truncated to nothing") << "truncate";
    QTest::newRow("removed") << "remove";
}

void TestBytePatcher::copyIsTheImageAsLoaded()
{
    QFETCH(QString, change);

    const TSavegameBuilder save = wellFormedSavegame();
    load(save);
    QFile file(FOpenPath);
    if (change == "rewrite") {
        // Over the same bytes, without truncating: every byte changes.
        QByteArray other = save.bytes();
        for (char &byte : other)
            byte = char(~byte);
        // WriteOnly alone would truncate the file first, which is the next case.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        file.close();
    } else if (change == "truncate") {
        QVERIFY(file.resize(0));
    } else {
        QVERIFY(file.remove());
    }
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteSuccess);

    verifyCycleClosed("Write success", 0x40, 0x40000000);
    QCOMPARE(readFile(FSavePath), patched(save, 0x40));
}

void TestBytePatcher::outputTakenDuringTheSaveIsKept()
{
    load(wellFormedSavegame());
    FFrontEnd.setReplaceMode(TReplaceMode::KeepExisting);
    // Nothing has the output name when patchSavegame() is called; the file appears during the
    // save, so a check made only beforehand would miss it.
    saveTestHooks().beforeNaming = [this] { writeFile(FSavePath, "another program's file"); };
    QCOMPARE(patchSavegame(FFrontEnd, FFrontEnd.saveData()), TPatchOutcome::WriteFailed);

    verifyCycleClosed("Write failed", 0x40, 0x40000000);
    QVERIFY(FFrontEnd.outputExisted());
    QCOMPARE(FFrontEnd.writeError(), QDir::toNativeSeparators(FSavePath) + " already exists");
    QCOMPARE(readFile(FSavePath), QByteArray("another program's file"));
    // QDir sorts by name ignoring case by default, which puts save.ess before TNR_save.ess.
    QCOMPARE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"save.ess", "TNR_save.ess"}));
}

QTEST_GUILESS_MAIN(TestBytePatcher)
#include "tst_bytepatcher.moc"
