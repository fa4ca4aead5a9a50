#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QDir>
#include <QFile>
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
    void copiesNoCopyOnASecondRun();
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

    const QString written = QStringLiteral("Write success; saved as %1; four bytes %2; float %3");
    QTest::newRow("lowest stuck byte")
        << QByteArray("\x00\x00\x00\x49", 4) << false << written.arg("%1", "40000000", "2") << 0;
    QTest::newRow("lowest working byte") << QByteArray("\x00\x00\x00\x40", 4) << false
                                         << "already working, no copy written (byte 40)" << 0;
    QTest::newRow("highest working byte") << QByteArray("\x00\x00\x00\x48", 4) << false
                                          << "already working, no copy written (byte 48)" << 0;
    QTest::newRow("byte below the working ones")
        << QByteArray("\x00\x00\x80\x3F", 4) << false
        << "Skipped: the byte 3F is unknown (use --all to patch it)" << 1;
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

void TestFixModes::copiesNoCopyOnASecondRun()
{
    // "fix *.ess" run again in the same folder meets the first run's copy, which now works.
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));
    QCOMPARE(runTandrel({"fix", "save.ess"}, dir.path()).exitCode, 0);

    const TTandrelRun again = runTandrel({"fix", "TNR_save.ess", "save.ess"}, dir.path());
    QCOMPARE(again.outLines(),
             QStringList({"TNR_save.ess: already working, no copy written (byte 40)",
                          "save.ess: Skipped: TNR_save.ess already exists (use --force to "
                          "replace it)"}));
    QCOMPARE(dir.entries(), QStringList({"TNR_save.ess", "save.ess"}));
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
    QCOMPARE(run.outLines(), QStringList{path + QStringLiteral(": Write success; saved as ") +
                                         path + QStringLiteral("; four bytes 40000000; float 2")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(path), patched(save, 0x40));
    QCOMPARE(readFile(link), save.bytes());
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(dir.entries(), QStringList({"link.ess", "save.ess"}));

    const TTandrelRun again =
        runTandrel({QStringLiteral("fix"), QStringLiteral("--in-place"), path});
    QCOMPARE(again.outLines(),
             QStringList{path + QStringLiteral(": already working, no copy written (byte 40)")});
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
    QVERIFY2(run.out.startsWith(path + QStringLiteral(": Write failed (")), qPrintable(run.out));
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
         {"four_bytes", "40000000"},
         {"float", "2"}},
        {{"file", "working.ess"}, {"status", "Already working"}, {"byte", 0x44}},
        {{"file", "unknown.ess"},
         {"status", "Skipped"},
         {"reason", "the byte 3F is unknown (use --all to patch it)"},
         {"byte", 0x3F}},
        {{"file", "taken.ess"},
         {"status", "Skipped"},
         {"output", "TNR_taken.ess"},
         {"reason", "TNR_taken.ess already exists (use --force to replace it)"}},
        {{"file", "missing.ess"},
         {"status", "Cannot open file missing.ess: No such file or directory"}},
    };
    QCOMPARE(jsonObjects(run), expected);
    QCOMPARE(run.errLines(),
             QStringList{"missing.ess: Cannot open file missing.ess: No such file or directory"});
    QCOMPARE(run.exitCode, 1);

    const TTandrelRun failed = runTandrel({"fix", "--json", "--all", "cut.ess"}, dir.path());
    const QJsonObject failedObject{
        {"file", "cut.ess"},
        {"status", "Write failed"},
        {"output", "TNR_cut.ess"},
        {"reason", QStringLiteral("The address %1 lies outside the savegame (%2 bytes)")
                       .arg(hex(savegameCutBehindMarker().namesEnd() + 39))
                       .arg(savegameCutBehindMarker().bytes().size())},
        {"four_bytes", "40000000"},
        {"float", "2"}};
    QCOMPARE(jsonObjects(failed), QList<QJsonObject>{failedObject});
    QCOMPARE(failed.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestFixModes)
#include "tst_fixmodes.moc"
