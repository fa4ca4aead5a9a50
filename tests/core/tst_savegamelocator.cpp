// SPDX-License-Identifier: MIT
#include "core/filesource.h"
#include "core/savegamelocator.h"
#include "tests/core/fakefrontend.h"
#include "tests/fixtures/savegamefiles.h"
#include "toolkit/core/errors.h"

// Qt
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <bit>
#include <limits>

namespace {

const QStringList Found{"fixme on", "status Byte found"};
const QStringList NotFound{"status Data not found", "beep 32", "box TNR Error: Data not found"};
const QStringList NoFiletype{"status Could not read filetype", "beep 32",
                             "box TNR Error: Could not read filetype"};
const QStringList Silent;

// What the displays show after the sample savegame was located.
constexpr quint32 SampleFourBytes = 0x49480000;
constexpr double SampleFloat = 819200.0;

// What a load error case puts at the savegame's path.
enum class PathKind
{
    Absent,
    Folder,
    SparseFile,
};

// The outcome a load returns with the log it leaves.
TLoadOutcome outcomeOf(const QStringList &log)
{
    if (log == Found)
        return TLoadOutcome::Found;
    if (log == NotFound)
        return TLoadOutcome::DataNotFound;
    if (log == NoFiletype)
        return TLoadOutcome::CouldNotReadFiletype;
    return TLoadOutcome::NotASavegame;
}

double floatOf(quint32 bits)
{
    return double(std::bit_cast<float>(bits));
}

// The shared well-formed savegame, ending with its block, with another signature or marker.
TSavegameBuilder wellFormed(const QByteArray &signature = TSavegameBuilder::Signature,
                            const QByteArray &marker = TSavegameBuilder::Marker)
{
    return wellFormedSavegame("\x00\x00\x00\x49", 0, signature, marker);
}

} // namespace

// Where the locator reads the savegame: the window's image, loaded whole, or the command line's
// file reader. Every case runs through both.
enum class SourceKind
{
    Image,
    FileReader,
};

Q_DECLARE_METATYPE(PathKind)
Q_DECLARE_METATYPE(TLoadOutcome)
Q_DECLARE_METATYPE(SourceKind)

class TestSavegameLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();

    void locatesTheByte_data();
    void locatesTheByte();
    void nanFourBytesFailAfterAddressAndByte();
    void loadErrorLeavesEverythingAsItWas_data();
    void loadErrorLeavesEverythingAsItWas();
    void sampleIsStuck();

private:
    // Writes bytes to a file and locates it in FFrontEnd as the window's Open command would.
    TLoadOutcome locate(const QByteArray &bytes);
    // Locates the savegame at the front end's open path through the case's source.
    TLoadOutcome locateThroughSource();

    QTemporaryDir FDir;
    // One for every case, as the command line keeps one for all its savegames.
    TFileSource FFileSource;
    TFakeFrontEnd FFrontEnd;
    QString FSamplePath;
    QString FIdlePath;
};

void TestSavegameLocator::initTestCase_data()
{
    QTest::addColumn<SourceKind>("source");
    QTest::newRow("image") << SourceKind::Image;
    QTest::newRow("file reader") << SourceKind::FileReader;
}

TLoadOutcome TestSavegameLocator::locateThroughSource()
{
    QFETCH_GLOBAL(SourceKind, source);
    if (source == SourceKind::Image)
        return locateSavegameByte(FFrontEnd, FFrontEnd.saveData());
    return locateSavegameByte(FFrontEnd, FFileSource);
}

void TestSavegameLocator::initTestCase()
{
    FIdlePath = FDir.filePath("idle.ess");
    QVERIFY(TSavegameBuilder::stuckSample().writeTo(FIdlePath));
}

void TestSavegameLocator::init()
{
    // Every case starts after the sample savegame was located, so that what a failed load
    // must keep is shown.
    FFrontEnd = TFakeFrontEnd();
    FSamplePath = FDir.filePath("sample.ess");
    QVERIFY(TSavegameBuilder::stuckSample().writeTo(FSamplePath));
    FFrontEnd.open(FSamplePath);
    QCOMPARE(locateSavegameByte(FFrontEnd, FFrontEnd.saveData()), TLoadOutcome::Found);
    QCOMPARE(FFrontEnd.status(), "Byte found");
}

TLoadOutcome TestSavegameLocator::locate(const QByteArray &bytes)
{
    const QString path = FDir.filePath("save.ess");
    // The source lets go of the file it read last, as when the command line goes on to its next
    // savegame: on Windows no other file takes that name while it is open.
    FFileSource.load(FIdlePath);
    QFile::remove(path);
    if (!TSavegameBuilder().raw(bytes).writeTo(path))
        qFatal("cannot write %s", qPrintable(path));
    FFrontEnd.open(path);
    return locateThroughSource();
}

void TestSavegameLocator::locatesTheByte_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<TLoadOutcome>("outcome");
    QTest::addColumn<qint64>("address");
    QTest::addColumn<int>("byte");
    QTest::addColumn<quint32>("fourBytes");
    QTest::addColumn<double>("floatValue");

    // A load that locates nothing shows 0 on every display, none of the savegame before it.
    const auto failed = [](const char *name, const QByteArray &image, const QStringList &log) {
        QTest::newRow(name) << image << log << outcomeOf(log) << qint64(0) << 0 << 0u << 0.0;
    };
    const auto found = [](const char *name, const TSavegameBuilder &save, qint64 address, int byte,
                          quint32 fourBytes) {
        QTest::newRow(name) << save.bytes() << Found << TLoadOutcome::Found << address << byte
                            << fourBytes << floatOf(fourBytes);
    };
    const QByteArray signature = TSavegameBuilder::Signature;

    failed("empty file", {}, NoFiletype);
    failed("eleven bytes", signature.left(11), NoFiletype);
    failed("nothing but the signature", signature, NotFound);
    failed("last letter of the signature wrong", wellFormed("TES4SAVEGAMX").bytes(), Silent);
    failed("digit of the signature off by the case bit", wellFormed("TES\x14SAVEGAME").bytes(),
           Silent);
    failed("NUL in the signature", wellFormed(QByteArray("TES4SAVEGAM\0", 12)).bytes(), Silent);
    failed("underscore for the full stop", wellFormed(signature, "OBLIVION_ESM").bytes(), NotFound);
    failed("full stop off by the case bit",
           wellFormed(signature, "OBLIVION\x0e"
                                 "ESM")
               .bytes(),
           NotFound);
    TSavegameBuilder cutMarker = wellFormed();
    failed("marker cut off by the end", cutMarker.cutAt(cutMarker.markerOffset() + 11).bytes(),
           NotFound);

    TSavegameBuilder save = wellFormed();
    found("well-formed", save, save.blockLengthOffset() + 7, 0x49, 0x49000000);
    save = wellFormed("tes4SaveGame", "Oblivion.esm");
    found("signature and marker in mixed case", save, save.blockLengthOffset() + 7, 0x49,
          0x49000000);

    save = wellFormed();
    save.raw(TSavegameBuilder()
                 .nameCount(1)
                 .name(TSavegameBuilder::Marker)
                 .fortyBytes()
                 .entries(0)
                 .block(QByteArray("\x00\x00\x80\x40", 4))
                 .bytes());
    found("second marker ignored", save, wellFormed().blockLengthOffset() + 7, 0x49, 0x49000000);

    // A name of 79 bytes has the length byte 'O', so the file reads OOBLIVION.ESM.
    save = TSavegameBuilder();
    save.signature()
        .filler(20)
        .nameCount(1)
        .name(TSavegameBuilder::Marker + fillerBytes(67))
        .fortyBytes()
        .entries(1)
        .block(QByteArray("\x00\x00\x00\x48", 4));
    found("doubled O before the marker", save, save.blockLengthOffset() + 5, 0x48, 0x48000000);

    // Far enough behind the signature that the search passes many positions at once first.
    save = TSavegameBuilder();
    save.signature().raw(QByteArray("OBLIVION.ES").repeated(30)).filler(7).nameCount(1);
    save.name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(0)
        .block(QByteArray("\x00\x00\x00\x46", 4));
    found("marker behind many near matches", save, save.blockLengthOffset() + 5, 0x46, 0x46000000);

    save = TSavegameBuilder();
    save.signature().filler(20).nameCount(0).fortyBytes("\x0c" + TSavegameBuilder::Marker);
    save.entries(1).block(QByteArray("\x00\x00\x00\x47", 4));
    found("no names: the 40 bytes begin at the marker's length", save,
          save.namesEnd() + 40 + 2 + 8 + 5, 0x47, 0x47000000);

    save = TSavegameBuilder();
    save.signature().filler(20).nameCount(1).name(TSavegameBuilder::Marker).fortyBytes();
    save.entries(0).block(QByteArray("\x00\x00\x00\x49", 4));
    found("no entries", save, save.namesEnd() + 40 + 2 + 5, 0x49, 0x49000000);

    save = TSavegameBuilder();
    save.signature().filler(20).nameCount(1).name(TSavegameBuilder::Marker).fortyBytes();
    save.entries(2, "ENTRY-01ENTRY-02").block({}).filler(10);
    found("empty block: the byte is the length's high byte", save, save.blockLengthOffset() + 1,
          0x00, 0x00003230);

    save = TSavegameBuilder();
    save.signature().filler(20).nameCount(1).name(TSavegameBuilder::Marker).fortyBytes();
    save.entries(0).block(QByteArray("\x00\x00\x80\x7f", 4));
    found("infinity", save, save.blockLengthOffset() + 5, 0x7F, 0x7F800000);

    save = TSavegameBuilder();
    save.signature().filler(20).nameCount(2).name(TSavegameBuilder::Marker).name("Second.esp");
    save.cutAt(save.bytes().size() - 4);
    found("image ends inside the name list", save, save.bytes().size() + 39, 0, 0);

    save = wellFormed();
    save.cutAt(save.blockLengthOffset() + 5);
    found("block cut three bytes short: missing bytes read as 0", save,
          save.blockLengthOffset() + 7, 0, 0x00000022);
}

void TestSavegameLocator::locatesTheByte()
{
    QFETCH(QByteArray, image);
    QFETCH(QStringList, log);
    QFETCH(TLoadOutcome, outcome);
    QFETCH(qint64, address);
    QFETCH(int, byte);
    QFETCH(quint32, fourBytes);
    QFETCH(double, floatValue);

    QCOMPARE(locate(image), outcome);
    QCOMPARE(FFrontEnd.log, log);
    // The status shows the outcome's text; a file without the signature leaves it empty.
    QCOMPARE(FFrontEnd.status(), statusText(outcome));
    QCOMPARE(FFrontEnd.isFixMeEnabled(), log == Found);
    QCOMPARE(qsizetype(FFrontEnd.saveSize()), image.size());
    QCOMPARE(qint64(FFrontEnd.address()), address);
    QCOMPARE(FFrontEnd.byteValue(), byte);
    QCOMPARE(quint32(FFrontEnd.fourBytes()), fourBytes);
    QCOMPARE(FFrontEnd.floatValue(), floatValue);
}

void TestSavegameLocator::nanFourBytesFailAfterAddressAndByte()
{
    TSavegameBuilder save;
    save.signature().filler(20).nameCount(1).name(TSavegameBuilder::Marker).fortyBytes();
    save.entries(0).block(QByteArray("\x00\x00\xc0\x7f", 4));

    try {
        locate(save.bytes());
        QFAIL("no error raised");
    } catch (const TInvalidOpError &error) {
        QCOMPARE(error.message(), "Invalid floating point operation");
    }
    QCOMPARE(qint64(FFrontEnd.address()), save.address());
    QCOMPARE(FFrontEnd.byteValue(), 0x7F);
    // The float display refused the NaN; it and the four bytes keep the 0 of the load's start.
    QCOMPARE(quint32(FFrontEnd.fourBytes()), 0u);
    QCOMPARE(FFrontEnd.floatValue(), 0.0);
    QCOMPARE(FFrontEnd.status(), QString());
    QVERIFY(!FFrontEnd.isFixMeEnabled());
    QCOMPARE(FFrontEnd.log, QStringList());
}

void TestSavegameLocator::loadErrorLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PathKind>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message"); // %1: the path

    QTest::newRow("missing file") << "missing.ess" << PathKind::Absent << qint64(0)
                                  << "Cannot open file %1";
    QTest::newRow("a folder") << "folder.ess" << PathKind::Folder << qint64(0)
                              << "%1 is a folder, not a savegame file";
    QTest::newRow("larger than 2147483647 bytes")
        << "huge.ess" << PathKind::SparseFile << qint64(2147483648)
        << "Cannot open file %1: it is larger than 2147483647 bytes";
}

void TestSavegameLocator::loadErrorLeavesEverythingAsItWas()
{
    QFETCH(QString, name);
    QFETCH(PathKind, kind);
    QFETCH(qint64, size);
    QFETCH(QString, message);

    const QString path = FDir.filePath(name);
    if (kind == PathKind::Folder)
        QVERIFY(QDir(FDir.path()).mkpath(name));
    if (kind == PathKind::SparseFile) {
        // The size is set without writing the bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    TFakeFrontEnd before = FFrontEnd;

    FFrontEnd.setOpenPath(path);
    try {
        locateThroughSource();
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        // Messages name files with the system's separators.
        QCOMPARE(error.message(), message.arg(QDir::toNativeSeparators(path)));
    }
    if (kind == PathKind::SparseFile)
        QFile::remove(path);
    QCOMPARE(QByteArray(FFrontEnd.saveData().Memory(), FFrontEnd.saveData().Size()),
             QByteArray(before.saveData().Memory(), before.saveData().Size()));
    QCOMPARE(FFrontEnd.saveSize(), before.saveSize());
    QCOMPARE(FFrontEnd.address(), before.address());
    QCOMPARE(FFrontEnd.byteValue(), before.byteValue());
    QCOMPARE(FFrontEnd.fourBytes(), before.fourBytes());
    QCOMPARE(FFrontEnd.floatValue(), before.floatValue());
    QCOMPARE(FFrontEnd.status(), before.status());
    QCOMPARE(FFrontEnd.isFixMeEnabled(), before.isFixMeEnabled());
    QCOMPARE(FFrontEnd.log, before.log);
}

void TestSavegameLocator::sampleIsStuck()
{
    const QString path = QStringLiteral(TANDREL_SAMPLES_DIR "/stuck.ess");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const TSavegameBuilder sample = TSavegameBuilder::stuckSample();
    QCOMPARE(file.readAll(), sample.bytes());

    FFrontEnd.open(path);
    locateThroughSource();
    QCOMPARE(FFrontEnd.status(), "Byte found");
    QCOMPARE(qint64(FFrontEnd.address()), sample.address());
    QCOMPARE(FFrontEnd.byteValue(), 0x49);
    QCOMPARE(quint32(FFrontEnd.fourBytes()), SampleFourBytes);
    QCOMPARE(FFrontEnd.floatValue(), SampleFloat);
}

QTEST_GUILESS_MAIN(TestSavegameLocator)
#include "tst_savegamelocator.moc"
