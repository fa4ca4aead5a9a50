// SPDX-License-Identifier: MIT
#include "cli/fixdecisions.h"
#include "core/savegamesource.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QTemporaryDir>
#include <QTest>
// C++
#include <optional>

// Checks the decisions behind a fix by calling their functions directly, without starting the
// program: where the output goes, whether the savegame's byte is to be written, what a file
// already at the output means, and which replace mode follows. An empty optional means that
// nothing stands against writing; a TFixOutcome inside it is the reason to stop. The metatype
// declarations let these types pass through Qt Test's data tables, which hold their values as
// QVariant.
Q_DECLARE_METATYPE(TFixOptions)
Q_DECLARE_METATYPE(std::optional<TFixOutcome>)
Q_DECLARE_METATYPE(TReplaceMode)

namespace {

using TMaybeOutcome = std::optional<TFixOutcome>;

// Starts from the defaults and lets the caller change what matters, so a row shows just its
// difference. The parameter is a plain function pointer: a lambda converts to it as long as it
// captures nothing.
TFixOptions optionsWith(void (*set)(TFixOptions &))
{
    TFixOptions options;
    set(options);
    return options;
}

const TFixOptions Defaults;
const TFixOptions All = optionsWith([](TFixOptions &o) { o.patchAll = true; });
const TFixOptions Force = optionsWith([](TFixOptions &o) { o.replaceExisting = true; });
const TFixOptions InPlace = optionsWith([](TFixOptions &o) { o.inPlace = true; });

// What stands at the copy's path before the fix decides.
enum class TAtOutput
{
    Nothing,
    Repair,        // the savegame with the byte replaced
    RepairAndMore, // the same and one byte more
    Savegame,      // the savegame unrepaired
    Folder,
    // A link whose target does not exist. A test for existence that follows links would report
    // that nothing is there, although the name is taken.
    DanglingLink,
    // Opening a pipe to compare its bytes could wait for a writer without end, so it has to be
    // recognised before it is read.
    NamedPipe,
};

} // namespace

// This stands outside the unnamed namespace because the macro specialises a Qt template, which has
// to be done at global scope.
Q_DECLARE_METATYPE(TAtOutput)

class TestFixDecisions : public QObject
{
    Q_OBJECT

private slots:
    void outputPathFollowsTheOptions_data();
    void outputPathFollowsTheOptions();
    void savegameDecidesByItsByte_data();
    void savegameDecidesByItsByte();
    void whatStandsAtTheOutputDecides_data();
    void whatStandsAtTheOutputDecides();
    void replaceModeFollowsTheOptions_data();
    void replaceModeFollowsTheOptions();
};

void TestFixDecisions::outputPathFollowsTheOptions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<TFixOptions>("options");
    QTest::addColumn<QString>("output");

    QTest::newRow("proposed beside the savegame")
        << "saves/save.ess" << Defaults << "saves/TNR_save.ess";
    QTest::newRow("a bare name") << "save.ess" << Defaults << "TNR_save.ess";
    QTest::newRow("in place") << "saves/save.ess" << InPlace << "saves/save.ess";
    // A given output is used as it is: it gets neither the prefix nor the savegame's folder.
    QTest::newRow("given output") << "saves/save.ess"
                                  << optionsWith([](TFixOptions &o) { o.outputPath = "copy.ess"; })
                                  << "copy.ess";
    QTest::newRow("output folder")
        << "saves/save.ess" << optionsWith([](TFixOptions &o) { o.outputFolder = "out"; })
        << "out/TNR_save.ess";
    // The slash that is already there must not be doubled; the result is the same as for the
    // folder without one.
    QTest::newRow("output folder ending in a slash")
        << "saves/save.ess" << optionsWith([](TFixOptions &o) { o.outputFolder = "out/"; })
        << "out/TNR_save.ess";
}

void TestFixDecisions::outputPathFollowsTheOptions()
{
    QFETCH(QString, file);
    QFETCH(TFixOptions, options);
    QFETCH(QString, output);

    QCOMPARE(outputPathFor(file, options), output);
}

void TestFixDecisions::savegameDecidesByItsByte_data()
{
    QTest::addColumn<qint32>("address");
    QTest::addColumn<qint32>("size");
    QTest::addColumn<qint32>("byte");
    QTest::addColumn<TFixOptions>("options");
    QTest::addColumn<TMaybeOutcome>("outcome");

    QTest::newRow("stuck: written") << 100 << 200 << 0x49 << Defaults << TMaybeOutcome();
    QTest::newRow("stuck at FF: written") << 100 << 200 << 0xFF << Defaults << TMaybeOutcome();
    // The working range runs from 40 to 48, both included. Above it, 49 and FF count as stuck and
    // are written; below it, 3F is unknown and left alone. patchAll lifts both refusals, for the
    // working byte and for the unknown one.
    QTest::newRow("working at 40")
        << 100 << 200 << 0x40 << Defaults << TMaybeOutcome(TFixOutcome::AlreadyWorking);
    QTest::newRow("working at 48")
        << 100 << 200 << 0x48 << Defaults << TMaybeOutcome(TFixOutcome::AlreadyWorking);
    QTest::newRow("unknown at 3F")
        << 100 << 200 << 0x3F << Defaults << TMaybeOutcome(TFixOutcome::UnknownByte);
    QTest::newRow("working, all patched") << 100 << 200 << 0x40 << All << TMaybeOutcome();
    QTest::newRow("unknown, all patched") << 100 << 200 << 0x00 << All << TMaybeOutcome();
    // With 200 bytes the offsets run from 0 to 199, so 199 can still be patched and 200, in the
    // next row, cannot. patchAll does not help there, since no byte exists to be replaced.
    QTest::newRow("last byte of the savegame") << 199 << 200 << 0x49 << Defaults << TMaybeOutcome();
    QTest::newRow("just past the end")
        << 200 << 200 << 0x49 << Defaults << TMaybeOutcome(TFixOutcome::CutShort);
    QTest::newRow("past the end, all patched")
        << 250 << 200 << 0x00 << All << TMaybeOutcome(TFixOutcome::CutShort);
}

void TestFixDecisions::savegameDecidesByItsByte()
{
    QFETCH(qint32, address);
    QFETCH(qint32, size);
    QFETCH(qint32, byte);
    QFETCH(TFixOptions, options);
    QFETCH(TMaybeOutcome, outcome);

    TFixResult located;
    located.address = address;
    located.size = size;
    located.byte = byte;
    QCOMPARE(savegameOutcome(located, options), outcome);
}

void TestFixDecisions::whatStandsAtTheOutputDecides_data()
{
    QTest::addColumn<TAtOutput>("atOutput");
    QTest::addColumn<TFixOptions>("options");
    QTest::addColumn<TMaybeOutcome>("outcome");

    // Left empty on purpose: this is the answer that lets the write go ahead.
    const TMaybeOutcome write;
    const TMaybeOutcome repaired = TFixOutcome::AlreadyRepaired;
    const TMaybeOutcome differs = TFixOutcome::OutputDiffers;
    const TMaybeOutcome exists = TFixOutcome::OutputExists;
    const TMaybeOutcome folder = TFixOutcome::OutputIsFolder;
    QTest::newRow("nothing") << TAtOutput::Nothing << Defaults << write;
    QTest::newRow("the repair") << TAtOutput::Repair << Defaults << repaired;
    // Force gives leave to replace a file that differs. Where the repair is there already, nothing
    // is left to replace and the outcome stays the same.
    QTest::newRow("the repair, forced") << TAtOutput::Repair << Force << repaired;
    QTest::newRow("the repair and more") << TAtOutput::RepairAndMore << Defaults << differs;
    QTest::newRow("the savegame unrepaired") << TAtOutput::Savegame << Defaults << differs;
    QTest::newRow("other bytes, forced") << TAtOutput::Savegame << Force << write;
    QTest::newRow("a folder") << TAtOutput::Folder << Defaults << folder;
    QTest::newRow("a folder, forced") << TAtOutput::Folder << Force << folder;
    // A link without a target and a pipe have no contents to compare, so the outcome is that
    // something exists and not that it differs.
    QTest::newRow("a dangling link") << TAtOutput::DanglingLink << Defaults << exists;
    QTest::newRow("a dangling link, forced") << TAtOutput::DanglingLink << Force << write;
    QTest::newRow("a named pipe") << TAtOutput::NamedPipe << Defaults << exists;
    QTest::newRow("in place") << TAtOutput::Savegame << InPlace << write;
}

void TestFixDecisions::whatStandsAtTheOutputDecides()
{
    QFETCH(TAtOutput, atOutput);
    QFETCH(TFixOptions, options);
    QFETCH(TMaybeOutcome, outcome);

    QTemporaryDir dir;
    const QByteArray savegame("0123456789");
    const QString savegamePath = dir.filePath("save.ess");
    QVERIFY(writeFile(savegamePath, savegame));
    TMemoryStream image;
    image.LoadFromFile(savegamePath);
    TImageSource source(image);
    // The plan names the path, the offset 3 and the new byte X. Applied to 0123456789 it gives
    // 012X456789, the repair that the file at the path is compared with.
    const TPlannedCopy copy{dir.filePath("TNR_save.ess"), 3, quint8('X')};
    const QByteArray repair("012X456789");

    switch (atOutput) {
    case TAtOutput::Nothing:
        break;
    case TAtOutput::Repair:
        QVERIFY(writeFile(copy.path, repair));
        break;
    case TAtOutput::RepairAndMore:
        // The first ten bytes match the repair and the eleventh is too many; a comparison that
        // stopped at the savegame's length would miss it.
        QVERIFY(writeFile(copy.path, repair + 'X'));
        break;
    case TAtOutput::Savegame:
        QVERIFY(writeFile(copy.path, savegame));
        break;
    case TAtOutput::Folder:
        QVERIFY(makeSpecialFile(copy.path, TSpecialFile::Folder));
        break;
    case TAtOutput::DanglingLink:
        // Some systems or accounts cannot make a symbolic link. The row is then skipped, while a
        // folder that cannot be made counts as a failed test.
        if (!makeSpecialFile(copy.path, TSpecialFile::DanglingLink))
            QSKIP("a symbolic link cannot be made here");
        break;
    case TAtOutput::NamedPipe:
        if (!makeSpecialFile(copy.path, TSpecialFile::NamedPipe))
            QSKIP("a named pipe cannot be made here");
        break;
    }
    QCOMPARE(outputOutcome(copy, source, options), outcome);
}

void TestFixDecisions::replaceModeFollowsTheOptions_data()
{
    QTest::addColumn<TFixOptions>("options");
    QTest::addColumn<TReplaceMode>("mode");

    QTest::newRow("a copy keeps an existing file") << Defaults << TReplaceMode::KeepExisting;
    QTest::newRow("forced, it replaces one") << Force << TReplaceMode::ReplaceExisting;
    // In place, the file to be replaced is the very one that was read. ReplaceExisting would be
    // too wide, as it would also take a file that another program had put at the name since.
    QTest::newRow("in place, only the loaded file") << InPlace << TReplaceMode::ReplaceLoadedFile;
}

void TestFixDecisions::replaceModeFollowsTheOptions()
{
    QFETCH(TFixOptions, options);
    QFETCH(TReplaceMode, mode);

    QCOMPARE(replaceModeFor(options), mode);
}

QTEST_GUILESS_MAIN(TestFixDecisions)
#include "tst_fixdecisions.moc"
