// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/otheruser.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
// C++
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>
#ifdef Q_OS_UNIX
// POSIX
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The permission bits, set-id and sticky bits included.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    // stat follows a symbolic link, so the mode is that of the file it leads to. On failure the
    // result is a value with bits outside 07777, which no real result has, and a comparison with
    // an expected mode fails.
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return mode_t(-1);
    // st_mode also holds the file's type; the mask removes it, so that the result can be compared
    // with a plain number such as 0640.
    return status.st_mode & 07777;
}
#endif

// The stuck savegame with filler before its marker, so that its byte lies at address.
TSavegameBuilder stuckWithByteAt(qint64 address)
{
    // Serves as the measure: its address is known, and the savegame built below differs from it by
    // the length of the filler in front.
    const TSavegameBuilder plain = wellFormedSavegame();
    TSavegameBuilder save;
    // 20 bytes of filler would put the byte where the plain savegame has it, and each byte more
    // moves it on by one: for an address 5 higher the filler is 25. The address must not lie more
    // than 20 below the plain one, or the length would be negative. The parts that follow have to
    // keep their order and sizes, or the sum no longer holds.
    save.signature()
        .filler(int(20 + address - plain.address()))
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(2)
        .block(QByteArray("\x11\x22\x00\x00\x00\x49", 6))
        .filler(10);
    return save;
}

QList<QJsonObject> jsonObjects(const TTandrelRun &run)
{
    // One object for each line of output. A line that is not a JSON object becomes an empty object
    // and stays in the list, so stray text makes a comparison fail instead of being dropped.
    QList<QJsonObject> objects;
    for (const QString &line : run.outLines())
        objects.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return objects;
}

} // namespace

// Which savegames fix writes, and where: by default only a stuck one gets a copy; --all
// patches every located one; --in-place replaces the savegame itself.
class TestFixModes : public QObject
{
    Q_OBJECT

private slots:
    // The slots are declared on all systems. Those that need POSIX calls ask for Q_OS_UNIX inside
    // their bodies and skip themselves elsewhere, so the test's result still names them.
    void copiesOnlyStuckSavegamesUnlessAll_data();
    void copiesOnlyStuckSavegamesUnlessAll();
    void succeedsOnARepeatRun_data();
    void succeedsOnARepeatRun();
    void writesAllCopiesIntoAnOutputFolder();
    void copyTakesTheSavegamesBitsLessTheUmask_data();
    void copyTakesTheSavegamesBitsLessTheUmask();
    void makesNoCopyOfARepairedCopy();
    void summarisesABatchOnATerminal_data();
    void summarisesABatchOnATerminal();
    void dryRunDecidesAsFixWritingNothing_data();
    void dryRunDecidesAsFixWritingNothing();
    void repairsInPlaceThroughTheAtomicSave();
    void keepsTheOriginalWhenTheInPlaceWriteFails();
    void inPlaceReplacesOnlyTheLoadedFile();
    void outputTakenWhileWrittenIsSkipped();
    void inPlaceLosesNoFileToAProgramThatSwapsNames();
    void inPlaceNamesAFolderItCannotWrite();
    void inPlaceSaysWhatItCouldNotKeep();
    void writesIntoADropFolderAsAnotherUser();
    void jsonHasOneObjectPerFile();
    void readsNoLinkTheSaveWouldNotFollow_data();
    void readsNoLinkTheSaveWouldNotFollow();
    void concurrentRunsOfOneSavegameAllSucceed();
    void keepsTheHolesOfASparseSavegame();
};

void TestFixModes::copiesOnlyStuckSavegamesUnlessAll_data()
{
    QTest::addColumn<QByteArray>("fourBytes");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("report"); // %1: the copy
    QTest::addColumn<int>("exitCode");

    // The four arguments are put in during a single pass, so %1, %2 and %3 are replaced by
    // themselves and stay open while %4 becomes the address. A row then fills in the four bytes
    // and the float and keeps %1 for the copy's path, which is known only once the folder exists.
    const QString written =
        QStringLiteral("Write success; saved as %1; byte 40 at address %4; four bytes %2; float %3")
            .arg("%1", "%2", "%3", hex(wellFormedSavegame().address()));
    // 49 is the first byte above the working range. The next two rows take its ends, 40 and 48,
    // which need no repair and give exit code 0.
    QTest::newRow("lowest stuck byte")
        << QByteArray("\x00\x00\x00\x49", 4) << false << written.arg("%1", "40000000", "2") << 0;
    QTest::newRow("lowest working byte")
        << QByteArray("\x00\x00\x00\x40", 4) << false << "Already working (byte 40)" << 0;
    QTest::newRow("highest working byte")
        << QByteArray("\x00\x00\x00\x48", 4) << false << "Already working (byte 48)" << 0;
    // An unknown byte gives exit code 1 where a working one gives 0: the program cannot say that
    // this savegame is in order, and the user has to decide with --all.
    QTest::newRow("byte below the working ones")
        << QByteArray("\x00\x00\x80\x3F", 4) << false
        << "Skipped (the byte 3F is unknown; use --all to patch it)" << 1;
    QTest::newRow("working byte with all")
        << QByteArray("\x00\x00\x00\x48", 4) << true << written.arg("%1", "40000000", "2") << 0;
    // Only the last byte changes, so 00 00 80 3F becomes 00 00 80 40. Read lowest first, that is
    // 40800000, the float 4, and not the 2 of the rows whose other three bytes are zero.
    QTest::newRow("unknown byte with all")
        << QByteArray("\x00\x00\x80\x3F", 4) << true << written.arg("%1", "40800000", "4") << 0;
}

void TestFixModes::copiesOnlyStuckSavegamesUnlessAll()
{
    QFETCH(QByteArray, fourBytes);
    QFETCH(bool, all);
    QFETCH(QString, report);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString copy = dir.filePath(QStringLiteral("TNR_save.ess"));
    const TSavegameBuilder save = wellFormedSavegame(fourBytes);
    QVERIFY(save.writeTo(path));

    QStringList arguments{QStringLiteral("fix")};
    if (all)
        arguments << QStringLiteral("--all");
    const TTandrelRun run = runTandrel(arguments << path);
    QCOMPARE(run.outLines(),
             QStringList{path + QStringLiteral(": ") + report.arg(QDir::toNativeSeparators(copy))});
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, exitCode);
    // Ties the report to the folder in both directions: a copy exists where a written one was
    // reported, and none exists otherwise.
    QCOMPARE(QFile::exists(copy), report.startsWith(QLatin1String("Write success")));
    QCOMPARE(readFile(path), save.bytes());
}

void TestFixModes::succeedsOnARepeatRun_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("again");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<qint64>("address"); // of the savegame's byte; 0: the stuck savegame's

    // The first run writes the copy; the second finds it equal to the repair it would make and
    // calls that success, so a script may repeat the command.
    QTest::newRow("the same command")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "save.ess"}
        << QStringList{"save.ess: Already repaired (TNR_save.ess)"} << 0 << qint64(0);
    // The copy is compared with the savegame piece by piece, 256 KiB at a time.
    for (const qint64 address : {qint64(0x3FFFF), qint64(0x40000)})
        QTest::addRow("the byte at address %llX, by the end of a 256 KiB piece", address)
            << QStringList{"fix", "save.ess"} << QStringList{"fix", "save.ess"}
            << QStringList{"save.ess: Already repaired (TNR_save.ess)"} << 0 << address;
    // "fix *.ess" run again in the same folder meets the first run's copy: no copy of a copy.
    QTest::newRow("the copy among the savegames")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "TNR_save.ess", "save.ess"}
        << QStringList{"TNR_save.ess: Skipped (a repaired copy of save.ess)",
                       "save.ess: Already repaired (TNR_save.ess)"}
        << 0 << qint64(0);
    // The copy's byte is a working one, which --all would patch again. It still has to be
    // recognised as a copy, also when it is named after its savegame.
    QTest::newRow("the copy among the savegames, with all")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "--all", "save.ess", "TNR_save.ess"}
        << QStringList{"save.ess: Already repaired (TNR_save.ess)",
                       "TNR_save.ess: Skipped (a repaired copy of save.ess)"}
        << 0 << qint64(0);
    QTest::newRow("forced: nothing to replace")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "-f", "save.ess"}
        << QStringList{"save.ess: Already repaired (TNR_save.ess)"} << 0 << qint64(0);
    QTest::newRow("an output folder")
        << QStringList{"fix", "--output-dir", "out", "save.ess"}
        << QStringList{"fix", "--output-dir", "out", "save.ess"}
        << QStringList{"save.ess: Already repaired (" +
                       QDir::toNativeSeparators("out/TNR_save.ess") + ")"}
        << 0 << qint64(0);
    // The first run wrote 41 and the second would write 40. One differing byte is enough for the
    // copy to count as a different file, which is kept without --force.
    QTest::newRow("another preset this time")
        << QStringList{"fix", "--preset", "41", "save.ess"} << QStringList{"fix", "save.ess"}
        << QStringList{"save.ess: Skipped (TNR_save.ess exists and differs; use --force to "
                       "replace it)"}
        << 1 << qint64(0);
}

void TestFixModes::succeedsOnARepeatRun()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, again);
    QFETCH(QStringList, report);
    QFETCH(int, exitCode);
    QFETCH(qint64, address);

    TSavegameFolder dir;
    // An address of 0 stands for the usual small savegame. The other rows need one that is long
    // enough to carry its byte across the end of the first 256 KiB: 3FFFF is the last offset of
    // that piece and 40000 the first of the next.
    if (address == 0)
        QVERIFY(dir.writeStuck("save.ess"));
    else
        QVERIFY(dir.write("save.ess", stuckWithByteAt(address)));
    // Checks the builder and not the program: if the layout changed, the byte would move away from
    // the boundary and the row would pass without testing it.
    if (address != 0)
        QCOMPARE(stuckWithByteAt(address).address(), address);
    // Made for every row, although one row alone writes into it.
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const TTandrelRun firstRun = runTandrel(first, dir.path());
    QCOMPARE(firstRun.exitCode, 0);
    // The copy's place follows from the first command, which is the one that writes it.
    const QString copy = first.contains("out") ? "out/TNR_save.ess" : "TNR_save.ess";
    const QByteArray copied = readFile(dir.filePath(copy));
    const QFileInfo before(dir.filePath(copy));

    const TTandrelRun run = runTandrel(again, dir.path());
    QCOMPARE(run.outLines(), report);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, exitCode);
    // The copy is left as it was: the same bytes, and not written again.
    QCOMPARE(readFile(dir.filePath(copy)), copied);
    QCOMPARE(QFileInfo(dir.filePath(copy)).lastModified(), before.lastModified());
    QCOMPARE(QFileInfo(dir.filePath(copy)).fileTime(QFileDevice::FileMetadataChangeTime),
             before.fileTime(QFileDevice::FileMetadataChangeTime));
}

void TestFixModes::writesAllCopiesIntoAnOutputFolder()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("saves/one.ess"));
    QVERIFY(dir.writeStuck("saves/old/two.ess"));
    QVERIFY(QDir(dir.path()).mkdir("out"));

    // The savegames lie in different folders and their copies come to lie side by side: their
    // folders are not rebuilt below the output folder.
    const TTandrelRun run = runTandrel(
        {"fix", "--output-dir", "out", "saves/one.ess", "saves/old/two.ess"}, dir.path());
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 2);
    // The copies' names with the system's separators, the savegames' as given.
    const QString out = QDir::toNativeSeparators("out/");
    QVERIFY2(lines[0].startsWith("saves/one.ess: Write success; saved as " + out + "TNR_one.ess;"),
             qPrintable(lines[0]));
    QVERIFY2(
        lines[1].startsWith("saves/old/two.ess: Write success; saved as " + out + "TNR_two.ess;"),
        qPrintable(lines[1]));
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files),
             QStringList({"TNR_one.ess", "TNR_two.ess"}));
    QCOMPARE(readFile(dir.filePath("out/TNR_two.ess")), patched(wellFormedSavegame(), 0x40));
    // With an output folder, nothing may be written beside the savegame as well. The listing
    // leaves out the folder old because it asks for files alone.
    QCOMPARE(QDir(dir.filePath("saves")).entryList(QDir::Files), QStringList{"one.ess"});
}

// As the window's copy: no wider to read than the savegame, and no wider than the umask lets
// any new file be.
void TestFixModes::copyTakesTheSavegamesBitsLessTheUmask_data()
{
    QTest::addColumn<int>("savegame");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("copyMode");

    // The expected mode is the savegame's bits without those in the mask. Here 0600 has no bit in
    // common with 022 and stays as it is; a copy made like any new file could have become 0644 and
    // let others read a private savegame.
    QTest::newRow("private savegame") << 0600 << 022 << QStringList() << "TNR_save.ess" << 0600;
    QTest::newRow("private savegame, into an output folder")
        << 0600 << 022 << QStringList{"--output-dir", "out"} << "out/TNR_save.ess" << 0600;
    // With a mask of 0 the umask takes nothing away, so the savegame's own bits are the one limit
    // left. A file created with 0666 and no further care would show here.
    QTest::newRow("savegame the group may read, a given output")
        << 0640 << 0 << QStringList{"--output", "copy.ess"} << "copy.ess" << 0640;
    // The opposite case: the savegame would allow 0666, and the mask 077 takes away what it gives
    // to the group and to others, which leaves 0600.
    QTest::newRow("shared savegame under a strict umask")
        << 0666 << 077 << QStringList() << "TNR_save.ess" << 0600;
}

void TestFixModes::copyTakesTheSavegamesBitsLessTheUmask()
{
#ifdef Q_OS_UNIX
    QFETCH(int, savegame);
    QFETCH(int, mask);
    QFETCH(QStringList, options);
    QFETCH(QString, copy);
    QFETCH(int, copyMode);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    // The mode is set after writing, because the file was created under whatever umask this
    // process had.
    QCOMPARE(chmod(QFile::encodeName(dir.filePath("save.ess")).constData(), mode_t(savegame)), 0);

    // The program takes the umask of this process.
    const mode_t previous = umask(mode_t(mask));
    const TTandrelRun run =
        runTandrel(QStringList{"fix"} + options + QStringList{"save.ess"}, dir.path());
    // The umask belongs to the whole process, so it is restored as soon as the program has ended
    // and before the first check. A failing check returns at once and would otherwise leave the
    // mask to the tests that follow.
    umask(previous);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.outLines().value(0).startsWith("save.ess: Write success; saved as " + copy + ';'),
             qPrintable(run.out));
    QCOMPARE(modeOf(dir.filePath(copy)), mode_t(copyMode));
#else
    QSKIP("POSIX only: permission bits and the umask");
#endif
}

void TestFixModes::makesNoCopyOfARepairedCopy()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    QVERIFY(dir.write("working.ess", wellFormedSavegame("\x00\x00\x00\x44")));

    // "fix --all *.ess" run three times: each run after the first meets the copies made.
    TTandrelRun run;
    // The folder is read again in each round: the first sees two savegames, the others four files.
    // If copies were not recognised, the second round would add TNR_TNR_ names. The result is kept
    // outside the loop, so the checks below look at the last round.
    for (int round = 0; round < 3; ++round) {
        QStringList savegames = QDir(dir.path()).entryList({"*.ess"}, QDir::Files);
        // Sorting by character code puts the TNR_ names first, T before s. The expected lines rely
        // on that order, and it also makes the program meet a copy before its savegame.
        savegames.sort();
        run = runTandrel(QStringList{"fix", "--all"} + savegames, dir.path());
        QCOMPARE(run.exitCode, 0);
    }
    QCOMPARE(run.outLines(), QStringList({"TNR_save.ess: Skipped (a repaired copy of save.ess)",
                                          "TNR_working.ess: Skipped (a repaired copy of "
                                          "working.ess)",
                                          "save.ess: Already repaired (TNR_save.ess)",
                                          "working.ess: Already repaired (TNR_working.ess)"}));
    QCOMPARE(dir.entries(),
             QStringList({"TNR_save.ess", "TNR_working.ess", "save.ess", "working.ess"}));

    // A copy named alone is still one where its savegame lies beside it, also in a dry run.
    const TTandrelRun alone = runTandrel({"fix", "-n", "TNR_save.ess"}, dir.path());
    QCOMPARE(alone.outLines(),
             QStringList{"TNR_save.ess: Would skip (a repaired copy of save.ess)"});
    QCOMPARE(alone.exitCode, 0);

    // On purpose, a copy is repaired into a copy of its own by naming it.
    const TTandrelRun named =
        runTandrel({"fix", "--all", "-o", "again.ess", "TNR_save.ess"}, dir.path());
    // With -o the output is the user's choice, and the copy is treated as a savegame like others.
    // --all is needed because its byte is 40 already, and patching 40 over 40 gives the same bytes
    // once more.
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(readFile(dir.filePath("again.ess")), patched(wellFormedSavegame(), 0x40));
}

void TestFixModes::summarisesABatchOnATerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    const QStringList all{"stuck.ess",        "stuck2.ess",   "repaired.ess",
                          "TNR_repaired.ess", "working.ess",  "unknown.ess",
                          "cut.ess",          "nomarker.ess", "missing.ess"};
    // The counts add up to the nine files: stuck and stuck2 are repaired, unknown and cut are
    // skipped, and repaired, its copy, working, nomarker and missing make up one count each. The
    // error line comes first, since the summary is written when the last file is done.
    QTest::newRow("every kind") << QStringList{"fix"} + all
                                << "tandrel: missing.ess: cannot open: " +
                                       TestPlatform::missingFileMessage() +
                                       "\n9 savegames: 2 repaired, 1 already repaired, 1 repaired "
                                       "copies left alone, 1 already working, 2 skipped, 1 not "
                                       "located, 1 failed\n";
    // A dry run says what is to be repaired. Skipped and not located are shown even at zero, while
    // the counts of copies, earlier repairs and failures are left out where there are none.
    QTest::newRow("dry run") << QStringList{"fix", "-n", "stuck.ess", "working.ess"}
                             << "2 savegames: 1 to repair, 1 already working, 0 skipped, 0 not "
                                "located\n";
    QTest::newRow("one savegame: no summary") << QStringList{"fix", "stuck.ess"} << QString();
}

void TestFixModes::summarisesABatchOnATerminal()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("stuck.ess"));
    QVERIFY(dir.writeStuck("stuck2.ess"));
    QVERIFY(dir.writeStuck("repaired.ess"));
    // Exactly what a fix of repaired.ess would write. It serves two counts: the savegame is
    // already repaired, and the copy, named on the command line as well, is left alone.
    QVERIFY(writeFile(dir.filePath("TNR_repaired.ess"), patched(wellFormedSavegame(), 0x40)));
    QVERIFY(dir.write("working.ess", wellFormedSavegame("\x00\x00\x00\x44")));
    QVERIFY(dir.write("unknown.ess", wellFormedSavegame("\x00\x00\x80\x3F")));
    QVERIFY(dir.write("cut.ess", savegameCutBehindMarker()));
    QVERIFY(dir.write("nomarker.ess", TSavegameBuilder().signature().filler(100)));

    // Standard error has to be a terminal here, which a run through runTandrel does not offer. It
    // is compared as a whole, so that one row also shows that a single savegame gets no summary.
    const TTandrelRun run = runTandrelOnTerminal(arguments, dir.path());
    QCOMPARE(run.err, err);
#else
    QSKIP("POSIX only: a terminal (a pseudo terminal) for standard error");
#endif
}

void TestFixModes::dryRunDecidesAsFixWritingNothing_data()
{
    QTest::addColumn<QByteArray>("fourBytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("earlier"); // an earlier TNR_save.ess: "repair", other bytes or none
    QTest::addColumn<QString>("report");  // an error goes to standard error
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("exitCode");

    const QByteArray stuck("\x00\x00\x00\x49", 4);
    const int address = int(wellFormedSavegame().address());
    // What the dry run says of a copy it would write with the byte.
    const auto wouldWriteLine = [address](int byte) {
        return QStringLiteral("save.ess: Would write TNR_save.ess; byte %1 at address %2")
            .arg(hex(byte), hex(address));
    };
    // In JSON the byte and the address are numbers, 64 and not "40", whereas the line of text
    // shows both in hexadecimal.
    const auto wouldWriteJson = [address](int byte) {
        return QJsonObject{{"status", "Would write"},
                           {"output", "TNR_save.ess"},
                           {"byte", byte},
                           {"address", address}};
    };
    QTest::newRow("stuck") << stuck << QStringList() << QString() << wouldWriteLine(0x40)
                           << wouldWriteJson(0x40) << 0;
    QTest::newRow("short option, another preset")
        << stuck << QStringList{"-p", "44"} << QString() << wouldWriteLine(0x44)
        << wouldWriteJson(0x44) << 0;
    // The decision falls on the savegame's byte before an output comes into it, so the object has
    // a byte and no output.
    QTest::newRow("working") << QByteArray("\x00\x00\x00\x44", 4) << QStringList() << QString()
                             << "save.ess: Already working (byte 44)"
                             << QJsonObject{{"status", "Already working"}, {"byte", 0x44}} << 0;
    QTest::newRow("unknown") << QByteArray("\x00\x00\x80\x3F", 4) << QStringList() << QString()
                             << "save.ess: Would skip (the byte 3F is unknown; use --all to "
                                "patch it)"
                             << QJsonObject{{"status", "Would skip"},
                                            {"reason",
                                             "the byte 3F is unknown; use --all to patch it"},
                                            {"byte", 0x3F}}
                             << 1;
    // Here the decision falls at the output: the object names the copy, and byte and address are
    // missing because nothing would be patched.
    QTest::newRow("already repaired")
        << stuck << QStringList() << "repair"
        << "save.ess: Already repaired (TNR_save.ess)"
        << QJsonObject{{"status", "Already repaired"}, {"output", "TNR_save.ess"}} << 0;
    QTest::newRow("a copy that differs")
        << stuck << QStringList() << "other"
        << "save.ess: Would skip (TNR_save.ess exists and differs; use --force to replace it)"
        << QJsonObject{{"status", "Would skip"},
                       {"output", "TNR_save.ess"},
                       {"reason", "TNR_save.ess exists and differs; use --force to replace it"}}
        << 1;
    QTest::newRow("a copy that differs, forced")
        << stuck << QStringList{"-f"} << "other" << wouldWriteLine(0x40) << wouldWriteJson(0x40)
        << 0;
    // A folder that is missing would make the real write fail, so the dry run reports it as an
    // error, with the same exit code, and does not leave it to be found later.
    QTest::newRow("a missing output folder")
        << stuck << QStringList{"-o", "missing/out.ess"} << QString()
        << "tandrel: save.ess: Would fail (the folder missing does not exist)"
        << QJsonObject{{"status", "Would fail"},
                       {"output", QDir::toNativeSeparators("missing/out.ess")},
                       {"reason", "the folder missing does not exist"}}
        << 1;
}

void TestFixModes::dryRunDecidesAsFixWritingNothing()
{
    QFETCH(QByteArray, fourBytes);
    QFETCH(QStringList, options);
    QFETCH(QString, earlier);
    QFETCH(QString, report);
    QFETCH(QJsonObject, json);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    const TSavegameBuilder save = wellFormedSavegame(fourBytes);
    QVERIFY(dir.write("save.ess", save));
    const QString copy = dir.filePath("TNR_save.ess");
    if (earlier == QLatin1String("repair"))
        QVERIFY(writeFile(copy, patched(save, 0x40)));
    else if (!earlier.isEmpty())
        QVERIFY(writeFile(copy, "an earlier copy"));
    // Taken after the earlier copy has been laid down, so that a later difference can come from
    // the program alone.
    const QStringList entries = dir.entries();
    const QByteArray copyBefore = earlier.isEmpty() ? QByteArray() : readFile(copy);

    const TTandrelRun run =
        runTandrel(QStringList{"fix", "-n"} + options + QStringList{"save.ess"}, dir.path());
    // The prefix of the expected line tells the stream. The other stream must stay empty, so a
    // report printed to both would be noticed.
    const bool error = report.startsWith(QLatin1String("tandrel: "));
    QCOMPARE(error ? run.errLines() : run.outLines(), QStringList{report});
    QVERIFY(error ? run.out.isEmpty() : run.err.isEmpty());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(dir.entries(), entries);
    if (!earlier.isEmpty())
        QCOMPARE(readFile(copy), copyBefore);
    QCOMPARE(readFile(dir.filePath("save.ess")), save.bytes());

    // The same keys as the real run's, and the dry run said.
    QJsonObject expected = json;
    // These two keys are the same in each row and are added here to keep the table short.
    expected.insert("file", "save.ess");
    expected.insert("dry_run", true);
    const TTandrelRun jsonRun = runTandrel(
        QStringList{"fix", "--dry-run", "--json"} + options + QStringList{"save.ess"}, dir.path());
    QCOMPARE(jsonObjects(jsonRun), QList<QJsonObject>{expected});
    QCOMPARE(jsonRun.exitCode, exitCode);
    // Has to be checked before the run below, the first one without a dry-run option: that one
    // does write its copy where nothing stands against it.
    QCOMPARE(dir.entries(), entries);

    // The real run agrees on the exit status.
    QCOMPARE(
        runTandrel(QStringList{"fix"} + options + QStringList{"save.ess"}, dir.path()).exitCode,
        exitCode);
}

void TestFixModes::repairsInPlaceThroughTheAtomicSave()
{
#ifdef Q_OS_UNIX
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString link = dir.filePath(QStringLiteral("link.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(save.writeTo(path));
    // 0640 is not what a new file usually gets; under the common umask 022 that would be 0644. If
    // the mode were not carried over, the check below would show it.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0640), 0);
    // A second name for the original's bytes: a save that wrote into the original would
    // change them; one that puts a complete new file in its place leaves them.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    const TTandrelRun run = runTandrel({QStringLiteral("fix"), QStringLiteral("--in-place"), path});
    // In place, the savegame and the output are the same path, so the line names it twice.
    QCOMPARE(run.outLines(),
             QStringList{path + QStringLiteral(": Write success; saved as ") + path +
                         QStringLiteral("; byte 40 at address %1; four bytes 40000000; float 2")
                             .arg(hex(save.address()))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path), patched(save, 0x40));
    // The second name still leads to the old contents, which shows that a new file took the
    // savegame's name.
    QCOMPARE(readFile(link), save.bytes());
    QCOMPARE(modeOf(path), mode_t(0640));
    // The listing would also show a working file left behind by the save.
    QCOMPARE(dir.entries(), QStringList({"link.ess", "save.ess"}));

    // The first run changed the byte to 40, which counts as working, so the repeat has nothing to
    // write and succeeds.
    const TTandrelRun again =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--in-place"), path});
    QCOMPARE(again.outLines(), QStringList{path + QStringLiteral(": Already working (byte 40)")});
    QCOMPARE(again.exitCode, 0);
#else
    QSKIP("POSIX only: permission bits and a hard link; in place on Windows is tst_windowssave's");
#endif
}

void TestFixModes::keepsTheOriginalWhenTheInPlaceWriteFails()
{
#ifdef Q_OS_UNIX
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("large.ess"));
    // The filler makes the repaired file larger than the limit of 4096 bytes, so the write breaks
    // off part of the way through.
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49").filler(20000);
    QVERIFY(save.writeTo(path));

    const TTandrelRun run = runTandrelWithFileSizeLimit(
        {QStringLiteral("fix"), QStringLiteral("--in-place"), path}, 4096);
    QVERIFY2(run.err.startsWith("tandrel: " + path + QStringLiteral(": Write failed (")),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.exitCode, 1);
    // The new file must be complete before it takes the savegame's name. A save that wrote into
    // the savegame would have left it damaged at this point, with no other copy of its bytes.
    QCOMPARE(readFile(path), save.bytes());
    QCOMPARE(dir.entries(), QStringList{"large.ess"});
#else
    QSKIP("POSIX only: a file-size limit (RLIMIT_FSIZE)");
#endif
}

void TestFixModes::inPlaceReplacesOnlyTheLoadedFile()
{
#ifdef Q_OS_UNIX
    // Another program puts a different file at the savegame's name once tandrel has read it; a
    // large savegame leaves the time of its write and flush before the copy would take the name.
    // On a busy machine the other program may come only after tandrel is done: then its file
    // stands at the name, tandrel rightly reported success, and the run is tried again. Had
    // tandrel replaced the other program's file, the repair would stand there instead.
    for (int attempt = 0; attempt < 10; ++attempt) {
        TSavegameFolder dir;
        const QString path = dir.filePath(QStringLiteral("save.ess"));
        const QString other = dir.filePath(QStringLiteral("other.ess"));
        // 32 << 20 is 33554432 bytes, or 32 MiB: enough for writing and flushing to take a
        // noticeable time.
        QVERIFY(dir.write("save.ess", wellFormedSavegame().filler(32 << 20)));
        QVERIFY(writeFile(other, "another program's file"));
        // The flag closes the descriptor in the program that is started below, which has no use
        // for it.
        const int watch = inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The event reports that a file opened without write access was closed, which here means
        // that tandrel has finished reading. The watch is set before the program starts, as an
        // event that came earlier would be lost, and after the test's own writing.
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) >=
                0);

        // Started by hand and not with runTandrel, because the test has to act while the program
        // is still running.
        QProcess process;
        process.start(QStringLiteral(TANDREL_EXECUTABLE), {"fix", "--in-place", path});
        pollfd closed{watch, POLLIN, 0};
        // Waits at most 30 seconds; poll returns 1 when the event has come and 0 when the time is
        // up, so a program that hangs fails the test and does not stop it.
        QCOMPARE(poll(&closed, 1, 30000), 1);
        QCOMPARE(rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                 0);
        close(watch);
        QVERIFY(process.waitForFinished(60000));

        // Both signs are needed: exit code 0 says that the repair took the name, and the other
        // program's file says that the rename came after it. Exit code 0 with the repair still at
        // the name falls through to the checks below and fails there.
        const bool cameTooLate =
            process.exitCode() == 0 && readFile(path) == QByteArray("another program's file");
        if (cameTooLate)
            continue;
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 "tandrel: " + path + ": Write failed (" + path +
                     " changed while it was repaired; nothing written)\n");
        QCOMPARE(readFile(path), QByteArray("another program's file"));
        // other.ess has moved to the savegame's name, so one file is left; a second one would be
        // the unused copy.
        QCOMPARE(dir.entries(), QStringList{"save.ess"});
        return;
    }
    QSKIP("the other program's rename came after every repair: the machine is too busy to show it");
#else
    QSKIP("POSIX only: inotify; a swap before the naming on Windows is tst_windowssave's");
#endif
}

void TestFixModes::outputTakenWhileWrittenIsSkipped()
{
#ifdef Q_OS_UNIX
    // Another program writes a file at the copy's name once tandrel has read the savegame to the
    // end, while the copy is flushed: the name was free when the copy was begun, so the savegame
    // is skipped as it would have been had the file been there, and the file is left alone. On a
    // busy machine the other program may come only after tandrel named its copy, which tandrel
    // rightly reports as written: then the run is tried again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        TSavegameFolder dir;
        const QString path = dir.filePath(QStringLiteral("save.ess"));
        const QString copy = dir.filePath(QStringLiteral("TNR_save.ess"));
        QVERIFY(dir.write("save.ess", wellFormedSavegame().filler(32 << 20)));
        const int watch = inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) >=
                0);

        QProcess process;
        // With the savegame's folder as working folder, the short names in the expected messages
        // are the ones the program was given.
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TANDREL_EXECUTABLE), {"fix", "save.ess"});
        pollfd closed{watch, POLLIN, 0};
        QCOMPARE(poll(&closed, 1, 30000), 1);
        // Comes after the program has read the savegame and, if the timing is right, before it
        // gives its copy a name.
        QVERIFY(writeFile(copy, "another program's file"));
        close(watch);
        QVERIFY(process.waitForFinished(60000));

        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (process.exitCode() == 0 && out.startsWith(QStringLiteral("save.ess: Write success")))
            continue;
        // The message says that the file already exists and not that it differs, as it does for a
        // file found before the copy is begun. It is a skip and no failed write, so standard error
        // stays empty.
        QCOMPARE(
            out,
            QStringLiteral(
                "save.ess: Skipped (TNR_save.ess already exists; use --force to replace it)\n"));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(readFile(copy), QByteArray("another program's file"));
        QCOMPARE(dir.entries(), (QStringList{"TNR_save.ess", "save.ess"}));
        return;
    }
    QSKIP("the other program's file came after every copy was named: the machine is too busy to "
          "show it");
#else
    QSKIP("POSIX only: inotify");
#endif
}

// Another program puts a file of its own at the savegame's name for moments, again and again,
// while tandrel repairs the savegame in place: whatever the moment, no file is lost, and the
// other program's file is never replaced by the copy.
void TestFixModes::inPlaceLosesNoFileToAProgramThatSwapsNames()
{
#ifdef Q_OS_UNIX
    TSavegameFolder dir;
    const QString path = dir.filePath("save.ess");
    const QString other = dir.filePath("other.ess");
    const QByteArray savegame = wellFormedSavegame("\x00\x00\x00\x49").bytes();
    const QByteArray repaired = patched(wellFormedSavegame(), 0x40);
    const QByteArray theirs("another program's file");
    // Exchanges the two names in one step, so that there is no moment at which either is missing.
    // The program may still find one or the other file each time it looks.
    const auto exchange = [&] {
        return renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                         QFile::encodeName(other).constData(), RENAME_EXCHANGE) == 0;
    };
    QVERIFY(writeFile(path, savegame));
    QVERIFY(writeFile(other, theirs));
    // This trial leaves the names swapped, which does no harm: each round below starts by removing
    // both files and writing them again.
    if (!exchange())
        QSKIP("the file system of the temporary folder cannot exchange two names");

    // Whether a swap falls into a critical moment is chance, and a hundred rounds give it many
    // different moments to hit.
    for (int run = 0; run < 100; ++run) {
        for (const QString &name : dir.entries())
            QVERIFY(QFile::remove(dir.filePath(name)));
        QVERIFY(writeFile(path, savegame));
        QVERIFY(writeFile(other, theirs));
        // Atomic because one thread writes it while the other reads it.
        std::atomic<bool> done{false};
        // The other file stands at the savegame's name for moments, now and then.
        std::thread swapper([&] {
            // The flag is looked at between pairs of exchanges, so the thread does not stop
            // halfway through one.
            while (!done) {
                exchange();
                // The other file stands at the name for about 20 microseconds and the savegame for
                // about 200, so the program mostly finds the savegame and can get far enough to be
                // disturbed at the end.
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                exchange();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const TTandrelRun fix = runTandrel({"fix", "--in-place", "save.ess"}, dir.path());
        // The thread has to be joined before the folder is examined, and before a check that could
        // return: destroying a thread that is still joinable ends the whole test program.
        done = true;
        swapper.join();

        // The files are collected by content and not by name, since the last exchange may have
        // left either of them at either name.
        QList<QByteArray> held;
        for (const QString &name : dir.entries())
            held << readFile(dir.filePath(name));
        const QString seen = QString::number(run) + ": " + fix.out + fix.err;
        // The other program's file must be there exactly once: none would mean that it was
        // replaced or deleted, two that it was copied.
        QVERIFY2(held.count(theirs) == 1, qPrintable(seen));
        // A failed repair has to leave the savegame, and a successful one its repair. After exit
        // code 0 the check below is stricter and asks for the repair itself.
        QVERIFY2(held.contains(savegame) || held.contains(repaired), qPrintable(seen));
        if (fix.exitCode == 0)
            QVERIFY2(held.contains(repaired), qPrintable(seen));
    }
#else
    QSKIP("POSIX only: an exchange of two names (RENAME_EXCHANGE)");
#endif
}

void TestFixModes::inPlaceNamesAFolderItCannotWrite()
{
#ifdef Q_OS_UNIX
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("saves/save.ess"));
    const QString folder = dir.filePath("saves");
    // Without the folder's write bit no new file can be made in it, and a save that puts a new
    // file in the savegame's place needs one. The savegame itself stays as it was written; the
    // folder alone is the obstacle.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The system lets root write anywhere: the program runs as another user then.
    const bool asRoot = geteuid() == 0;
    const TTandrelAsUser tandrel(asRoot);
    if (!tandrel.whyNot().isEmpty())
        QSKIP(qPrintable(tandrel.whyNot()));
    // The other user has to be able to enter the folder above, or the program would fail on the
    // way to the savegame and give a different message.
    if (asRoot)
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

    QProcess process;
    QVERIFY(tandrel.run(process, {"fix", "--in-place", "saves/save.ess"}, dir.path()));
    // Given back before the checks, because a failing one returns at once and a folder without its
    // write bit could then not be emptied.
    chmod(QFile::encodeName(folder).constData(), 0755);

    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "tandrel: saves/save.ess: Write failed (cannot write in the folder saves: "
             "Permission denied)\n");
    QCOMPARE(readFile(dir.filePath("saves/save.ess")), wellFormedSavegame().bytes());
#else
    QSKIP("POSIX only: a folder's write bit and another user");
#endif
}

void TestFixModes::inPlaceSaysWhatItCouldNotKeep()
{
#ifdef Q_OS_UNIX
    // Only root may give a file to another user; a second user repairs root's savegame in a
    // folder that everyone may write, and cannot give the repaired file root's owner or group.
    const TTandrelAsUser tandrel(true);
    if (!tandrel.whyNot().isEmpty())
        QSKIP(qPrintable(tandrel.whyNot()));
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("shared/save.ess"));
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // 0777 without the sticky bit: in a sticky folder, a user may not replace a file that belongs
    // to somebody else.
    QCOMPARE(chmod(QFile::encodeName(dir.filePath("shared")).constData(), 0777), 0);
    const QString path = dir.filePath("shared/save.ess");
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);

    QProcess process;
    QVERIFY(tandrel.run(process, {"fix", "--in-place", path}));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(out.startsWith(path + ": Write success; saved as " + path + ';'), qPrintable(out));
    // The repair succeeds and the exit code is 0. What could not be carried over is named at the
    // end of the line, so that the user learns that the file has changed hands.
    QVERIFY2(out.endsWith("; not kept: group, owner\n"), qPrintable(out));
    QCOMPARE(readFile(path), patched(wellFormedSavegame(), 0x40));
#else
    QSKIP("POSIX only: another user, and a file's owner and group");
#endif
}

void TestFixModes::writesIntoADropFolderAsAnotherUser()
{
#ifdef Q_OS_UNIX
    // A drop folder (-wx for others) lets another user write a copy into it, though not read
    // it; root could read it all the same, so the program runs as that user.
    const TTandrelAsUser tandrel(true);
    if (!tandrel.whyNot().isEmpty())
        QSKIP(qPrintable(tandrel.whyNot()));
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    QVERIFY(QDir(dir.path()).mkdir("drop"));
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // 0733 gives the group and others write and search permission but no read permission: they can
    // make a file and open one whose name they know, but cannot list the folder. The program must
    // therefore manage without a listing.
    QCOMPARE(chmod(QFile::encodeName(dir.filePath("drop")).constData(), 0733), 0);

    QProcess process;
    QVERIFY(tandrel.run(process, {"fix", "--output-dir", "drop", "save.ess"}, dir.path()));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(out.startsWith("save.ess: Write success; saved as drop/TNR_save.ess;"),
             qPrintable(out));
    QCOMPARE(readFile(dir.filePath("drop/TNR_save.ess")), patched(wellFormedSavegame(), 0x40));
    // Hidden files are listed too, so a working file whose name starts with a dot would be found.
    QCOMPARE(QDir(dir.filePath("drop")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"TNR_save.ess"});
#else
    QSKIP("POSIX only: a folder of mode 0733 and another user");
#endif
}

void TestFixModes::jsonHasOneObjectPerFile()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("stuck.ess"));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x44").writeTo(dir.filePath("working.ess")));
    QVERIFY(wellFormedSavegame("\x00\x00\x80\x3F").writeTo(dir.filePath("unknown.ess")));
    QVERIFY(dir.writeStuck("taken.ess"));
    QVERIFY(writeFile(dir.filePath("TNR_taken.ess"), "an earlier copy"));
    QVERIFY(savegameCutBehindMarker().writeTo(dir.filePath("cut.ess")));

    const TTandrelRun run = runTandrel(
        {"fix", "--json", "stuck.ess", "working.ess", "unknown.ess", "taken.ess", "missing.ess"},
        dir.path());
    // The order of the objects is that of the command line. The order of keys within an object
    // does not matter, as QJsonObject compares them by name; a key too many or too few makes the
    // objects differ.
    const QList<QJsonObject> expected{
        {{"file", "stuck.ess"},
         {"status", "Write success"},
         {"output", "TNR_stuck.ess"},
         {"byte", 0x40},
         {"address", int(wellFormedSavegame().address())},
         {"four_bytes", "40000000"},
         {"float", "2"}},
        {{"file", "working.ess"}, {"status", "Already working"}, {"byte", 0x44}},
        {{"file", "unknown.ess"},
         {"status", "Skipped"},
         {"reason", "the byte 3F is unknown; use --all to patch it"},
         {"byte", 0x3F}},
        {{"file", "taken.ess"},
         {"status", "Skipped"},
         {"output", "TNR_taken.ess"},
         {"reason", "TNR_taken.ess exists and differs; use --force to replace it"}},
        {{"file", "missing.ess"},
         {"status", "Read failed"},
         {"reason", "cannot open: " + TestPlatform::missingFileMessage()}},
    };
    QCOMPARE(jsonObjects(run), expected);
    // With --json the error is still printed as text on standard error as well, so somebody who
    // sends the objects to a file does not miss it.
    QCOMPARE(run.errLines(), QStringList{"tandrel: missing.ess: cannot open: " +
                                         TestPlatform::missingFileMessage()});
    QCOMPARE(run.exitCode, 1);

    // Cut short: skipped even with --all, nothing patched, so no four bytes and no float.
    const TTandrelRun cut = runTandrel({"fix", "--json", "--all", "cut.ess"}, dir.path());
    // The byte would lie 39 bytes past the end of the names, where this savegame has already
    // stopped. The address is given although no byte could be read there, so the object has no
    // byte.
    const qint64 cutAddress = savegameCutBehindMarker().namesEnd() + 39;
    const QJsonObject cutObject{
        {"file", "cut.ess"},
        {"status", "Skipped"},
        {"reason", QStringLiteral("the savegame ends before its byte (address %1, file of %2 "
                                  "bytes)")
                       .arg(hex(cutAddress))
                       .arg(savegameCutBehindMarker().bytes().size())},
        {"address", int(cutAddress)}};
    QCOMPARE(jsonObjects(cut), QList<QJsonObject>{cutObject});
    QCOMPARE(cut.exitCode, 1);

    // A failed write is an error on standard error as well, and patched nothing.
    const TTandrelRun failed =
        runTandrel({"fix", "--json", "--output", "missing/out.ess", "stuck.ess"}, dir.path());
    // The object has the output and the reason, but neither byte nor address: these would read as
    // if a file had been patched.
    const QJsonObject failedObject{{"file", "stuck.ess"},
                                   {"status", "Write failed"},
                                   {"output", QDir::toNativeSeparators("missing/out.ess")},
                                   {"reason", "the folder missing does not exist"}};
    QCOMPARE(jsonObjects(failed), QList<QJsonObject>{failedObject});
    QCOMPARE(failed.errLines(), QStringList{"tandrel: stuck.ess: Write failed (the folder missing "
                                            "does not exist)"});
    QCOMPARE(failed.exitCode, 1);
}

// In a sticky folder that everyone may write, as /tmp, another user's link at the output is
// neither read through nor written through: what it leads to is his to choose and to change.
void TestFixModes::readsNoLinkTheSaveWouldNotFollow_data()
{
    QTest::addColumn<bool>("linkOfOther");
    QTest::addColumn<bool>("folderOfOther");
    QTest::addColumn<bool>("leadsToRepair"); // or to a file with other bytes
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("report");

    const QString skipped =
        "shared/save.ess: Skipped (shared/TNR_save.ess is a symbolic link owned by another user)";
    const QString repaired = "shared/save.ess: Already repaired (shared/TNR_save.ess)";
    // The link leads to the right repair, and yet the savegame is not called repaired, because the
    // program must not base its answer on a file that it reaches through this link.
    QTest::newRow("another user's link to the repair")
        << true << false << true << QStringList() << skipped;
    // The same report as in the row above, whatever lies behind the link: the target's contents
    // have no influence on it.
    QTest::newRow("another user's link to other bytes")
        << true << false << false << QStringList() << skipped;
    QTest::newRow("another user's link, forced")
        << true << false << false << QStringList{"--force"} << skipped;
    QTest::newRow("another user's link, dry run")
        << true << false << true << QStringList{"--dry-run"}
        << "shared/save.ess: Would skip (shared/TNR_save.ess is a symbolic link owned by another "
           "user)";
    // The folder's owner controls its entries anyway, so his link is followed even though it
    // belongs to another user than the one who runs the program. This row and the next show that
    // not every link is refused.
    QTest::newRow("the link of the folder's owner")
        << true << true << true << QStringList() << repaired;
    QTest::newRow("own link") << false << false << true << QStringList() << repaired;
}

void TestFixModes::readsNoLinkTheSaveWouldNotFollow()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, linkOfOther);
    QFETCH(bool, folderOfOther);
    QFETCH(bool, leadsToRepair);
    QFETCH(QStringList, options);
    QFETCH(QString, report);

    // Giving a link or a folder to another user needs root's rights, so without them the test is
    // skipped.
    const std::optional<TOtherUser> other = otherUser();
    if (!other)
        QSKIP("another user's link needs a test that runs as root");
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("shared/save.ess"));
    const QByteArray shared = QFile::encodeName(dir.filePath("shared"));
    const QByteArray link = QFile::encodeName(dir.filePath("shared/TNR_save.ess"));
    const QString his = dir.filePath("his.ess");
    const QByteArray held = leadsToRepair ? patched(wellFormedSavegame(), 0x40) : "his own bytes";
    QVERIFY(writeFile(his, held));
    // The leading 1 is the sticky bit; the rest lets everybody create files in the folder.
    QCOMPARE(chmod(shared.constData(), 01777), 0);
    // A relative target is resolved from the folder the link lies in, so ../his.ess is the file
    // beside shared and not one above the test's folder.
    QCOMPARE(symlink("../his.ess", link.constData()), 0);
    // lchown changes the owner of the link itself; chown would follow it and change the file it
    // leads to.
    if (linkOfOther)
        QCOMPARE(lchown(link.constData(), other->uid, other->gid), 0);
    if (folderOfOther)
        QCOMPARE(chown(shared.constData(), other->uid, other->gid), 0);

    const TTandrelRun run =
        runTandrel(QStringList{"fix"} + options + QStringList{"shared/save.ess"}, dir.path());
    QCOMPARE(run.outLines(), QStringList{report});
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, report.contains("Already repaired") ? 0 : 1);
    // Together with the check below: neither was the file behind the link written, nor was the
    // link replaced by a file, in the forced row as little as in the others.
    QCOMPARE(readFile(his), held);
    QCOMPARE(QFileInfo(dir.filePath("shared/TNR_save.ess")).isSymLink(), true);
#else
    QSKIP("POSIX only: another user's symbolic link in a shared sticky folder");
#endif
}

// Many runs repair the same savegame at once: one writes the copy, and every other one finds
// the copy that took the name while its own was written to hold its very repair.
void TestFixModes::concurrentRunsOfOneSavegameAllSucceed()
{
    TSavegameFolder dir;
    // Large enough that the runs write their copies at the same time.
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49").filler(4 << 20);
    QVERIFY(dir.write("save.ess", save));
    // QProcess can be neither copied nor moved, so the vector holds pointers to the processes.
    std::vector<std::unique_ptr<QProcess>> runs;
    // All sixteen are started before the first is waited for; waiting inside this loop would run
    // them one after the other.
    for (int i = 0; i < 16; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setWorkingDirectory(dir.path());
        runs.back()->start(QStringLiteral(TANDREL_EXECUTABLE), {"fix", "save.ess"});
    }
    int written = 0;
    // They may end in a different order than they are waited for. Each process object keeps its
    // own output until it is read.
    for (const auto &run : runs) {
        QVERIFY(run->waitForFinished(60000));
        const QString out = QString::fromUtf8(run->readAllStandardOutput());
        const QString err = QString::fromUtf8(run->readAllStandardError());
        QVERIFY2(run->exitCode() == 0, qPrintable(out + err));
        written += out.startsWith("save.ess: Write success; saved as TNR_save.ess;") ? 1 : 0;
        QVERIFY2(out.startsWith("save.ess: Write success;") ||
                     out == "save.ess: Already repaired (TNR_save.ess)\n",
                 qPrintable(out));
    }
    // Exactly one run may claim to have written the copy. Two claims would mean that one run
    // replaced the file that another had just put there.
    QCOMPARE(written, 1);
    QCOMPARE(readFile(dir.filePath("TNR_save.ess")), patched(save, 0x40));
    QCOMPARE(dir.entries(), QStringList({"TNR_save.ess", "save.ess"}));
}

void TestFixModes::keepsTheHolesOfASparseSavegame()
{
#ifdef Q_OS_UNIX
    // The savegame's bytes, a hole, a piece of data at 32 MiB and a hole to its end at 64 MiB.
    TSavegameFolder dir;
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    const QString path = dir.filePath("sparse.ess");
    QVERIFY(save.writeTo(path));
    const QByteArray tail("the data behind the first hole");
    QByteArray expected = patched(save, 0x40);
    // The holes read as zero bytes. The zeros here bring the length to 32 MiB, where the data
    // stands, and those in the next line fill up to 64 MiB, so the comparison also covers the
    // parts that take no space.
    expected.append(QByteArray((32 << 20) - expected.size(), '\0')).append(tail);
    expected.append(QByteArray((64 << 20) - expected.size(), '\0'));
    {
        // The file is closed at the end of this block, so that its data has left the buffer before
        // its blocks are counted and the program reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Writing behind the end of a file leaves a gap that takes no blocks where the file system
        // knows holes. The resize below adds the second gap, which has no data behind it.
        QVERIFY(file.seek(32 << 20));
        QCOMPARE(file.write(tail), tail.size());
        QVERIFY(file.resize(64 << 20));
    }
    const auto onDisk = [](const QString &name) {
        struct stat status = {};
        stat(QFile::encodeName(name).constData(), &status);
        // st_blocks counts units of 512 bytes, whatever the block size of the file system is.
        return qint64(status.st_blocks) * 512;
    };
    // The data is far smaller than 1 MiB; if the file of 64 MiB takes that much or more, the gaps
    // were filled with real blocks and there is nothing to keep.
    if (onDisk(path) >= (1 << 20))
        QSKIP("the file system of the temporary folder has no holes");

    const TTandrelRun run = runTandrel({"fix", "sparse.ess"}, dir.path());
    QCOMPARE(run.exitCode, 0);
    const QString copy = dir.filePath("TNR_sparse.ess");
    // The contents come first: a copy that lost the piece at 32 MiB would take even less space and
    // pass the check of its size on disk.
    QCOMPARE(readFile(copy), expected);
    // The copy's blocks are the savegame's data, not its 64 MiB.
    QVERIFY2(onDisk(copy) <= onDisk(path) + (64 << 10),
             qPrintable(QStringLiteral("%1 bytes on disk").arg(onDisk(copy))));
#else
    QSKIP("POSIX only: the blocks a file takes on disk (st_blocks)");
#endif
}

// No window is needed for these tests either, so the main function made here sets up the core
// application alone.
QTEST_GUILESS_MAIN(TestFixModes)
#include "tst_fixmodes.moc"
