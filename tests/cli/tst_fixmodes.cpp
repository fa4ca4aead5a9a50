#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
// C++
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permission bits, set-id and sticky bits included.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return mode_t(-1);
    return status.st_mode & 07777;
}

QList<QJsonObject> jsonObjects(const TTandrelRun &run)
{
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
    void copiesOnlyStuckSavegamesUnlessAll_data();
    void copiesOnlyStuckSavegamesUnlessAll();
    void succeedsOnARepeatRun_data();
    void succeedsOnARepeatRun();
    void writesAllCopiesIntoAnOutputFolder();
    void repairsInPlaceThroughTheAtomicSave();
    void keepsTheOriginalWhenTheInPlaceWriteFails();
    void jsonHasOneObjectPerFile();
};

void TestFixModes::copiesOnlyStuckSavegamesUnlessAll_data()
{
    QTest::addColumn<QByteArray>("fourBytes");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("report"); // %1: the copy
    QTest::addColumn<int>("exitCode");

    const QString written =
        QStringLiteral("Write success; saved as %1; byte 40 at address %4; four bytes %2; float %3")
            .arg("%1", "%2", "%3", hex(wellFormedSavegame().address()));
    QTest::newRow("lowest stuck byte")
        << QByteArray("\x00\x00\x00\x49", 4) << false << written.arg("%1", "40000000", "2") << 0;
    QTest::newRow("lowest working byte")
        << QByteArray("\x00\x00\x00\x40", 4) << false << "Already working (byte 40)" << 0;
    QTest::newRow("highest working byte")
        << QByteArray("\x00\x00\x00\x48", 4) << false << "Already working (byte 48)" << 0;
    QTest::newRow("byte below the working ones")
        << QByteArray("\x00\x00\x80\x3F", 4) << false
        << "Skipped (the byte 3F is unknown; use --all to patch it)" << 1;
    QTest::newRow("working byte with all")
        << QByteArray("\x00\x00\x00\x48", 4) << true << written.arg("%1", "40000000", "2") << 0;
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
    QCOMPARE(run.outLines(), QStringList{path + QStringLiteral(": ") + report.arg(copy)});
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QFile::exists(copy), report.startsWith(QLatin1String("Write success")));
    QCOMPARE(readFile(path), save.bytes());
}

void TestFixModes::succeedsOnARepeatRun_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("again");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the same command")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "save.ess"}
        << QStringList{"save.ess: Already repaired (TNR_save.ess)"} << 0;
    // "fix *.ess" run again in the same folder meets the first run's copy, which now works.
    QTest::newRow("the copy among the savegames")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "TNR_save.ess", "save.ess"}
        << QStringList{"TNR_save.ess: Already working (byte 40)",
                       "save.ess: Already repaired (TNR_save.ess)"}
        << 0;
    QTest::newRow("forced: nothing to replace")
        << QStringList{"fix", "save.ess"} << QStringList{"fix", "-f", "save.ess"}
        << QStringList{"save.ess: Already repaired (TNR_save.ess)"} << 0;
    QTest::newRow("an output folder")
        << QStringList{"fix", "--output-dir", "out", "save.ess"}
        << QStringList{"fix", "--output-dir", "out", "save.ess"}
        << QStringList{"save.ess: Already repaired (out/TNR_save.ess)"} << 0;
    QTest::newRow("another preset this time")
        << QStringList{"fix", "--preset", "41", "save.ess"} << QStringList{"fix", "save.ess"}
        << QStringList{"save.ess: Skipped (TNR_save.ess exists and differs; use --force to "
                       "replace it)"}
        << 1;
}

void TestFixModes::succeedsOnARepeatRun()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, again);
    QFETCH(QStringList, report);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const TTandrelRun firstRun = runTandrel(first, dir.path());
    QCOMPARE(firstRun.exitCode, 0);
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

    const TTandrelRun run = runTandrel(
        {"fix", "--output-dir", "out", "saves/one.ess", "saves/old/two.ess"}, dir.path());
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("saves/one.ess: Write success; saved as out/TNR_one.ess;"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("saves/old/two.ess: Write success; saved as out/TNR_two.ess;"),
             qPrintable(lines[1]));
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files),
             QStringList({"TNR_one.ess", "TNR_two.ess"}));
    QCOMPARE(readFile(dir.filePath("out/TNR_two.ess")), patched(wellFormedSavegame(), 0x40));
    QCOMPARE(QDir(dir.filePath("saves")).entryList(QDir::Files), QStringList{"one.ess"});
}

void TestFixModes::repairsInPlaceThroughTheAtomicSave()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    const QString link = dir.filePath(QStringLiteral("link.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(save.writeTo(path));
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0640), 0);
    // A second name for the original's bytes: a save that wrote into the original would
    // change them; one that puts a complete new file in its place leaves them.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    const TTandrelRun run = runTandrel({QStringLiteral("fix"), QStringLiteral("--in-place"), path});
    QCOMPARE(run.outLines(),
             QStringList{path + QStringLiteral(": Write success; saved as ") + path +
                         QStringLiteral("; byte 40 at address %1; four bytes 40000000; float 2")
                             .arg(hex(save.address()))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path), patched(save, 0x40));
    QCOMPARE(readFile(link), save.bytes());
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(dir.entries(), QStringList({"link.ess", "save.ess"}));

    const TTandrelRun again =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--in-place"), path});
    QCOMPARE(again.outLines(), QStringList{path + QStringLiteral(": Already working (byte 40)")});
    QCOMPARE(again.exitCode, 0);
}

void TestFixModes::keepsTheOriginalWhenTheInPlaceWriteFails()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("large.ess"));
    const TSavegameBuilder save = wellFormedSavegame("\x00\x00\x00\x49").filler(20000);
    QVERIFY(save.writeTo(path));

    const TTandrelRun run = runTandrelWithFileSizeLimit(
        {QStringLiteral("fix"), QStringLiteral("--in-place"), path}, 4096);
    QVERIFY2(run.err.startsWith("tandrel: " + path + QStringLiteral(": Write failed (")),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(path), save.bytes());
    QCOMPARE(dir.entries(), QStringList{"large.ess"});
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
         {"status", "Cannot open file missing.ess: No such file or directory"}},
    };
    QCOMPARE(jsonObjects(run), expected);
    QCOMPARE(run.errLines(),
             QStringList{"tandrel: missing.ess: cannot open: No such file or directory"});
    QCOMPARE(run.exitCode, 1);

    // Cut short: skipped even with --all, nothing patched, so no four bytes and no float.
    const TTandrelRun cut = runTandrel({"fix", "--json", "--all", "cut.ess"}, dir.path());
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
    const QJsonObject failedObject{{"file", "stuck.ess"},
                                   {"status", "Write failed"},
                                   {"output", "missing/out.ess"},
                                   {"reason", "the folder missing does not exist"}};
    QCOMPARE(jsonObjects(failed), QList<QJsonObject>{failedObject});
    QCOMPARE(failed.errLines(), QStringList{"tandrel: stuck.ess: Write failed (the folder missing "
                                            "does not exist)"});
    QCOMPARE(failed.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestFixModes)
#include "tst_fixmodes.moc"
