// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/pathsplit.h"

// Qt
#include <QDir>
#include <QFile>
#include <QTest>

// Runs the fix command of the tandrel program on savegames built in a folder of the test's own,
// then compares its output, its exit code and the files it leaves. The builder knows the address
// of the byte to repair, so the expected copy is the same bytes with that one replaced. Qt Test
// calls the private slots; one ending in _data fills a table first, and its namesake then runs
// once per row and fetches the columns by name. Exit code 0 stands for success, 1 here for a file
// left unrepaired and 2 for a wrong command line.
class TestFix : public QObject
{
    Q_OBJECT

private slots:
    void repairsASavegameOfAnyName_data();
    void repairsASavegameOfAnyName();
    void proposesTheOutputNameBesideTheSavegame_data();
    void proposesTheOutputNameBesideTheSavegame();
    void takesThePresetAsHexadecimalByte_data();
    void takesThePresetAsHexadecimalByte();
    void reportsThePatchedValues_data();
    void reportsThePatchedValues();
    void replacesAnExistingCopyOnlyWhenForced();
    void writesToTheGivenOutputForOneFileOnly();
    void saysWhenTheOutputIsAFolder_data();
    void saysWhenTheOutputIsAFolder();
    void reportsWhyTheCopyWasNotWritten();
    void writesNoCopyOfAnUnfixableFile_data();
    void writesNoCopyOfAnUnfixableFile();
    void goesOnAfterABadFile();
    void goesOnPastTheFileSizeLimit();
    void refusesAnAddressAtTheDisplaysLimit();
};

// The copy is written beside the savegame, which stays as it was. The name reaches the program
// and the system as the user gave it: letters beyond Latin-1, a pair of surrogates, a path
// longer than Windows's MAX_PATH of 260 characters.
void TestFix::repairsASavegameOfAnyName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("a plain name") << QStringLiteral("save.ess");
    QTest::newRow("letters beyond Latin-1") << QStringLiteral("caf\u00e9 \u4e2d.ess");
    // U+1F600 lies above U+FFFF, so QString holds it as two UTF-16 units. Code that converted the
    // name unit by unit would tear the pair apart and look for another file.
    QTest::newRow("a pair of surrogates") << QString::fromUcs4(U"\U0001F600.ess");
    // The relative name alone has 100 + 1 + 100 + 1 + 80 + 4 = 286 characters, so it passes the
    // limit wherever the folder lies. It is spread over three parts because common file systems
    // take about 255 bytes for one part; with TNR_ in front, the last grows from 84 to 88.
    QTest::newRow("beyond 260 characters")
        << QString(100, u'd') + "/" + QString(100, u'e') + "/" + QString(80, u'n') + ".ess";
}

void TestFix::repairsASavegameOfAnyName()
{
    QFETCH(QString, name);

    TSavegameFolder dir;
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(dir.write(name, save));
    const QString path = dir.filePath(name);
    // The prefix belongs in front of the file name, behind the last slash, and not in front of the
    // first folder of a longer name.
    const QString copy = ExtractFilePath(path) + "TNR_" + ExtractFileName(path);

    const TTandrelRun run = runTandrel({QStringLiteral("fix"), path});
    // The savegame is named as it was given, the copy with the system's separators, which differ
    // on Windows. The stuck 49 becomes the default 40, and the bytes 00 00 00 40, read lowest
    // first, are 40000000, the float 2.
    QCOMPARE(run.outLines(),
             QStringList{path + QStringLiteral(": Write success; saved as ") +
                         QDir::toNativeSeparators(copy) +
                         QStringLiteral("; byte 40 at address %1; four bytes 40000000; float 2")
                             .arg(hex(save.address()))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(copy), patched(save, 0x40));
    QCOMPARE(readFile(path), save.bytes());
}

void TestFix::proposesTheOutputNameBesideTheSavegame_data()
{
    QTest::addColumn<QString>("savegame");
    QTest::addColumn<QString>("copy");

    QTest::newRow("bare name") << "save.ess"
                               << "TNR_save.ess";
    QTest::newRow("relative folder") << "saves/old/save.ess"
                                     << "saves/old/TNR_save.ess";
    // The ./ stays in the proposed name: the path is not tidied up, only the file name gets the
    // prefix.
    QTest::newRow("dot folder") << "./save.ess"
                                << "./TNR_save.ess";
    // A second prefix is right here because no save.ess lies in the folder. With its savegame
    // beside it, such a name can be a repaired copy, which tst_fixmodes expects to be skipped.
    QTest::newRow("name with the prefix already") << "TNR_save.ess"
                                                  << "TNR_TNR_save.ess";
    QTest::newRow("name with blanks") << "saves/Save 12.ess"
                                      << "saves/TNR_Save 12.ess";
}

void TestFix::proposesTheOutputNameBesideTheSavegame()
{
    QFETCH(QString, savegame);
    QFETCH(QString, copy);

    TSavegameFolder dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("saves/old")));
    QVERIFY(dir.writeStuck(savegame));

    const TTandrelRun run = runTandrel({QStringLiteral("fix"), savegame}, dir.path());
    // The semicolon at the end of the expected text makes sure that the copy's name ends there
    // too. The values behind it depend on the address and are compared by the other tests.
    QVERIFY2(run.out.startsWith(savegame + QStringLiteral(": Write success; saved as ") +
                                QDir::toNativeSeparators(copy) + QStringLiteral(";")),
             qPrintable(run.out));
    QVERIFY(QFile::exists(dir.filePath(copy)));
}

void TestFix::takesThePresetAsHexadecimalByte_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("written");  // -1: refused as a usage error
    QTest::addColumn<QString>("note"); // on standard error

    // The rows fill in %1 with two upper-case digits, as the program prints a byte whatever the
    // user typed. Both bounds, 40 and 48, belong to the working range and draw no note; a byte
    // outside it is still written.
    const QString notWorking =
        QStringLiteral("tandrel: note: with the byte %1 the copy will not show the working "
                       "animation (40 to 48)\n");
    QTest::newRow("lowest") << "00" << 0x00 << notWorking.arg("00");
    QTest::newRow("highest in lower case") << "ff" << 0xFF << notWorking.arg("FF");
    // A single digit fills the low half of the byte, so 4 is read as 04. Since the user may have
    // meant 40, two notes come in this order: how the digit was read, then that 04 is not a
    // working byte.
    QTest::newRow("one digit") << "4" << 0x04
                               << "tandrel: note: --preset 4 is read as 04 (for 40, give "
                                  "--preset 40)\n" +
                                      notWorking.arg("04");
    QTest::newRow("one letter") << "a" << 0x0A
                                << "tandrel: note: --preset a is read as 0A (for A0, give "
                                   "--preset A0)\n" +
                                       notWorking.arg("0A");
    // The value counts and not the number of digits: 000048 is 48, which fits into a byte.
    QTest::newRow("leading zeros") << "000048" << 0x48 << "";
    QTest::newRow("lowest working") << "40" << 0x40 << "";
    QTest::newRow("just above the working ones") << "49" << 0x49 << notWorking.arg("49");
    QTest::newRow("just below the working ones") << "3F" << 0x3F << notWorking.arg("3F");
    // 100 hexadecimal is 256, one more than a byte holds. It must be refused and not cut down to
    // 00.
    QTest::newRow("above FF") << "100" << -1 << "";
    QTest::newRow("empty") << "" << -1 << "";
    // The sign here, and the 0x and the blank of the next two rows, are accepted in base 16 by
    // common number parsers such as C's strtol. Refusing them takes a stricter look at the text.
    QTest::newRow("sign") << "-1" << -1 << "";
    QTest::newRow("prefix") << "0x40" << -1 << "";
    QTest::newRow("blank") << " 40" << -1 << "";
    QTest::newRow("not hexadecimal") << "G0" << -1 << "";
}

void TestFix::takesThePresetAsHexadecimalByte()
{
    QFETCH(QString, preset);
    QFETCH(int, written);
    QFETCH(QString, note);

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString copy = dir.filePath(QStringLiteral("TNR_save.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(save.writeTo(path));

    const TTandrelRun run =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--preset"), preset, path});
    // A refused preset stops the run before a copy is made. The message must name the option, but
    // its wording is left open, so the note column is not compared for these rows.
    if (written < 0) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QLatin1String("--preset")), qPrintable(run.err));
        QVERIFY(!QFile::exists(copy));
    } else {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(copy), patched(save, quint8(written)));
        // The comparison is exact, so a row without a note also shows that the program had nothing
        // to say on standard error.
        QCOMPARE(run.err, note);
        QVERIFY(run.out.startsWith(path + QStringLiteral(": Write success;")));
    }
}

void TestFix::reportsThePatchedValues_data()
{
    QTest::addColumn<QByteArray>("fourBytes");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("values");

    // The length 4 is given because the literal begins with zero bytes; without a length,
    // QByteArray would stop at the first of them.
    QTest::newRow("preset equal to the byte") << QByteArray("\x00\x00\x00\x40", 4) << "40"
                                              << "four bytes 40000000; float 2";
    // 40 and C0 differ in the top bit alone, which is the sign of the float: 40000000 is 2 and
    // C0000000 is -2.
    QTest::newRow("sign bit set") << QByteArray("\x00\x00\x00\x40", 4) << "C0"
                                  << "four bytes C0000000; float -2";
    // With 7F as the last byte, 00 00 C0 7F reads as 7FC00000. Its exponent bits are all ones and
    // its fraction is not zero, which makes it not a number in IEEE 754.
    QTest::newRow("NaN after the patch") << QByteArray("\x00\x00\xC0\x49", 4) << "7F"
                                         << "four bytes 7FC00000; float NAN";
}

void TestFix::reportsThePatchedValues()
{
    QFETCH(QByteArray, fourBytes);
    QFETCH(QString, preset);
    QFETCH(QString, values);

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString copy = dir.filePath(QStringLiteral("TNR_save.ess"));
    TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x00");
    QByteArray image = save.bytes();
    // The address is that of the last of the four bytes, so the group starts 3 before it. Four
    // bytes replace four, and nothing behind them moves.
    image.replace(save.address() - 3, 4, fourBytes);
    QVERIFY(writeFile(path, image));

    // Two rows start from the byte 40, which counts as working. Without --all the program would
    // leave such a savegame alone and there would be no values to compare.
    const TTandrelRun run = runTandrel(
        {QStringLiteral("fix"), QStringLiteral("--all"), QStringLiteral("--preset"), preset, path});
    QVERIFY2(run.out.endsWith(QStringLiteral("; ") + values + QStringLiteral("\n")),
             qPrintable(run.out));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(copy).at(save.address()), char(preset.toInt(nullptr, 16)));
}

void TestFix::replacesAnExistingCopyOnlyWhenForced()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString copy = dir.filePath(QStringLiteral("TNR_save.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(save.writeTo(path));
    // These bytes differ from the repair, so the program meets a file that it did not write and
    // must not replace unasked.
    QVERIFY(writeFile(copy, "an earlier copy"));

    const TTandrelRun kept = runTandrel({QStringLiteral("fix"), path});
    QCOMPARE(kept.outLines(),
             QStringList{path + QStringLiteral(": Skipped (") + QDir::toNativeSeparators(copy) +
                         QStringLiteral(" exists and differs; use --force to replace it)")});
    // The skip is a report on standard output and not an error message, but the exit code still
    // tells a script that no repair was written.
    QCOMPARE(kept.exitCode, 1);
    QCOMPARE(readFile(copy), QByteArray("an earlier copy"));

    const TTandrelRun replaced =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--force"), path});
    QCOMPARE(replaced.exitCode, 0);
    QCOMPARE(readFile(copy), patched(save, 0x40));
}

void TestFix::writesToTheGivenOutputForOneFileOnly()
{
    TSavegameFolder dir;
    const QString first = dir.filePath(QStringLiteral("first.ess"));
    const QString second = dir.filePath(QStringLiteral("second.ess"));
    const QString output = dir.filePath(QStringLiteral("repaired.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(save.writeTo(first));
    QVERIFY(save.writeTo(second));

    // Under one name the second repair would take the place of the first, so the command is
    // refused as a whole. The listing below shows that not even the first savegame was repaired.
    const TTandrelRun refused =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--output"), output, first, second});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(refused.err.contains(QLatin1String("--output")), qPrintable(refused.err));
    QCOMPARE(dir.entries(), QStringList({"first.ess", "second.ess"}));

    const TTandrelRun run =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--output"), output, first});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(output), patched(save, 0x40));
    QCOMPARE(dir.entries(), QStringList({"first.ess", "repaired.ess", "second.ess"}));
}

void TestFix::reportsWhyTheCopyWasNotWritten()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    // The test does not make this folder, and the listing at the end shows that the program does
    // not make it either.
    const QString output = dir.filePath(QStringLiteral("missing/TNR_save.ess"));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(path));

    // An error, on standard error; it names the folder that is missing, and shows no four
    // bytes or float, since it patched nothing.
    const TTandrelRun run =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--output"), output, path});
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errLines(),
             QStringList{"tandrel: " + path + ": Write failed (the folder " +
                         QDir::toNativeSeparators(dir.filePath("missing")) + " does not exist)"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(dir.entries(), QStringList{"save.ess"});
}

void TestFix::saysWhenTheOutputIsAFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // on standard error for a usage error, else the report

    // A folder given with --output is a mistake in the command line and ends the run with 2. One
    // that stands at the proposed name concerns that savegame alone, which is skipped with 1.
    // --force changes neither result.
    const QString given =
        QStringLiteral("--output folder is a folder; name the file to write, or use --output-dir.");
    QTest::newRow("given output") << QStringList{"fix", "--output", "folder", "save.ess"} << 2
                                  << given;
    QTest::newRow("given output with force")
        << QStringList{"fix", "--force", "--output", "folder", "save.ess"} << 2 << given;
    const QString proposed = QStringLiteral("save.ess: Skipped (TNR_save.ess is a folder)");
    QTest::newRow("proposed output") << QStringList{"fix", "save.ess"} << 1 << proposed;
    QTest::newRow("proposed output with force")
        << QStringList{"fix", "--force", "save.ess"} << 1 << proposed;
}

void TestFix::saysWhenTheOutputIsAFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    // Both folders are made for every row, so that one listing fits them all; the row's arguments
    // decide which of them the program meets.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TNR_save.ess")));

    const TTandrelRun run = runTandrel(arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 2) {
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    } else {
        QCOMPARE(run.outLines(), QStringList{message});
        QVERIFY(run.err.isEmpty());
    }
    QCOMPARE(dir.entries(), QStringList({"TNR_save.ess", "folder", "save.ess"}));
    // A program that took a folder for a destination would have put the copy inside, where the
    // listing above does not look.
    QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    QVERIFY(QDir(dir.filePath("TNR_save.ess")).isEmpty());
}

void TestFix::writesNoCopyOfAnUnfixableFile_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("report");

    QByteArray wrongSignature = wellFormedSavegame("\x00\x00\x00\x49").bytes();
    wrongSignature[0] = 'X';
    TSavegameBuilder noMarker;
    // The signature is right, so the search for the marker begins and has to give up at the end of
    // the filler.
    noMarker.signature().filler(200);
    const TSavegameBuilder cut = savegameCutBehindMarker();

    QTest::newRow("no signature") << wrongSignature << "Not a savegame";
    QTest::newRow("short file") << QByteArray("") << "Could not read filetype";
    QTest::newRow("no marker") << noMarker.bytes() << "Data not found";
    // The address is worked out from the end of the names, 39 bytes on, although the file stops
    // before it. The report gives the address in hexadecimal and the size in decimal.
    QTest::newRow("address past the end")
        << cut.bytes()
        << QStringLiteral("Skipped (the savegame ends before its byte (address %1, file of %2 "
                          "bytes))")
               .arg(hex(cut.namesEnd() + 39))
               .arg(cut.bytes().size());
    TSavegameBuilder atTheEnd = wellFormedSavegame("\x00\x00\x00\x49", 0);
    // Offsets count from 0, so a file of n bytes ends at offset n - 1. Cut at its own address, the
    // byte lies at offset n, the first one outside; a check that allowed an address equal to the
    // size would let it through.
    atTheEnd.cutAt(atTheEnd.address());
    QTest::newRow("address at the end")
        << atTheEnd.bytes()
        << QStringLiteral("Skipped (the savegame ends before its byte (address %1, file of %2 "
                          "bytes))")
               .arg(hex(atTheEnd.address()))
               .arg(atTheEnd.address());
}

void TestFix::writesNoCopyOfAnUnfixableFile()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, report);

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    QVERIFY(writeFile(path, image));

    // Even --all writes only what was located inside the savegame.
    const TTandrelRun run = runTandrel({QStringLiteral("fix"), QStringLiteral("--all"), path});
    QCOMPARE(run.outLines(), QStringList{path + QStringLiteral(": ") + report});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("TNR_save.ess"))));
}

void TestFix::goesOnAfterABadFile()
{
    TSavegameFolder dir;
    const QString first = dir.filePath(QStringLiteral("first.ess"));
    const QString missing = dir.filePath(QStringLiteral("missing.ess"));
    const QString last = dir.filePath(QStringLiteral("last.ess"));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(first));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x4A").writeTo(last));

    // The missing file stands between two good ones: the first shows that finished work is kept,
    // the last that the program goes on. One failure is enough for exit code 1.
    const TTandrelRun run = runTandrel({QStringLiteral("fix"), first, missing, last});
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(first + QStringLiteral(": Write success;")));
    QVERIFY(lines[1].startsWith(last + QStringLiteral(": Write success;")));
    QCOMPARE(run.errLines(), QStringList{QStringLiteral("tandrel: ") + missing +
                                         ": cannot open: " + TestPlatform::missingFileMessage()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(dir.entries(),
             QStringList({"TNR_first.ess", "TNR_last.ess", "first.ess", "last.ess"}));
}

void TestFix::goesOnPastTheFileSizeLimit()
{
    SKIP_UNLESS_POSIX("a file-size limit (RLIMIT_FSIZE) cut short; on Windows a full disk is a "
                      "failed write, tst_windowssave");
    // A write beyond the limit must fail that copy only: the limit's signal would otherwise end
    // the program before it reports anything.
    TSavegameFolder dir;
    const QString large = dir.filePath(QStringLiteral("large.ess"));
    const QString small = dir.filePath(QStringLiteral("small.ess"));
    // The 20000 bytes of filler take this copy past the limit of 4096 bytes, while the small one
    // stays below it. The large savegame comes first, so that the small one proves the program
    // survived the failure.
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").filler(20000).writeTo(large));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(small));

    const TTandrelRun run =
        runTandrelWithFileSizeLimit({QStringLiteral("fix"), large, small}, 4096);
    const QStringList errors = run.errLines();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith("tandrel: " + large + QStringLiteral(": Write failed (")),
             qPrintable(errors[0]));
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(small + QStringLiteral(": Write success;")), qPrintable(lines[0]));
    QCOMPARE(run.exitCode, 1);
    // Neither a TNR_large.ess nor a partly written file may remain. In the listing, upper-case
    // letters sort before lower-case ones.
    QCOMPARE(dir.entries(), QStringList({"TNR_small.ess", "large.ess", "small.ess"}));
}

// A sparse savegame of the largest size the displays hold, whose walk runs past its end: the
// address shows the display's limit, and even --all writes nothing, neither a copy nor a byte
// at an address that a narrowing would have wrapped into the savegame (over the signature).
void TestFix::refusesAnAddressAtTheDisplaysLimit()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("largest.ess"));
    QVERIFY(writeLargestCutShortSavegame(path));

    const TTandrelRun run = runTandrel({QStringLiteral("fix"), QStringLiteral("--all"), path});
    // 7FFFFFFF and 2147483647 are the same number, the largest that a signed 32-bit integer holds:
    // here once as the address and once as the size.
    QCOMPARE(run.outLines(),
             QStringList{path + QStringLiteral(": Skipped (the savegame ends before its byte "
                                               "(address 7FFFFFFF, file of 2147483647 bytes))")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(dir.entries(), QStringList{"largest.ess"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The signature and the size are checked instead of the whole contents, which would take 2 GiB
    // of memory to read.
    QCOMPARE(file.read(12), TSavegameBuilder::Signature);
    QCOMPARE(file.size(), LargestSavegameSize);
}

// The tests run with a core application object and need no display. The .moc file below holds the
// meta-object code of the class, which has to be included here because the class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestFix)
#include "tst_fix.moc"
