// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
// POSIX
#include <sys/stat.h>
#include <unistd.h>

// Which files a command reads: the FILEs, the names of --files-from and, with -r, the savegames
// under folders. inspect -l shows which ones, in their order.
class TestFileLists : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNamesOfAList_data();
    void readsTheNamesOfAList();
    void refusesAListItCannotRead();
    void walksFoldersWithRecursive_data();
    void walksFoldersWithRecursive();
    void namesAFolderItCannotRead();
    void skipsSavegamesThatWouldShareACopy();
};

void TestFileLists::readsTheNamesOfAList_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // on standard input
    QTest::addColumn<QStringList>("listed");

    // The empty line at the end is no name: four lines give three files. The "-" inside the list
    // is the name of a file.
    const QByteArray lines("b.ess\n-\nSave 3.ess\n\n");
    // As the value of --files-from, "-" means standard input, unlike the "-" within the list.
    QTest::newRow("a list on standard input") << QStringList{"inspect", "-l", "--files-from", "-"}
                                              << lines << QStringList{"b.ess", "-", "Save 3.ess"};
    // The FILEs come first, then the names of the list in their order.
    QTest::newRow("a list in a file, after the FILEs")
        << QStringList{"inspect", "-l", "a.ess", "--files-from=list.txt"} << QByteArray()
        << QStringList{"a.ess", "b.ess", "-", "Save 3.ess"};
    // The length is given because the bytes hold a NUL, at which a plain string would end: 12 for
    // the first name, 5 for the second and a NUL after each make 19.
    QTest::newRow("NUL-separated, a name with a line end")
        << QStringList{"inspect", "-l", "-0", "--files-from", "-"}
        << QByteArray("new\nline.ess\0a.ess\0", 19) << QStringList{"new\nline.ess", "a.ess"};
    QTest::newRow("a file named -")
        << QStringList{"inspect", "-l", "--", "-"} << QByteArray() << QStringList{"-"};
    QTest::newRow("an empty list: nothing to do")
        << QStringList{"fix", "--files-from", "-"} << QByteArray() << QStringList();
    // The address comes from the same fixture, so the expected line follows when the fixture
    // changes.
    QTest::newRow("fix takes a list too")
        << QStringList{"fix", "-n", "--files-from", "-"} << QByteArray("a.ess\n")
        << QStringList{"a.ess: Would write TNR_a.ess; byte 40 at address " +
                       hex(wellFormedSavegame().address())};
}

void TestFileLists::readsTheNamesOfAList()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, listed);

    TSavegameFolder dir;
    for (const char *name : {"a.ess", "b.ess", "-", "Save 3.ess", "new\nline.ess"})
        QVERIFY(dir.writeStuck(QString::fromUtf8(name)));
    QVERIFY(writeFile(dir.filePath("list.txt"), "b.ess\n-\nSave 3.ess\n"));

    // A savegame's bytes never come from standard input: "-" names a file.
    const TTandrelRun run = runTandrelWithInput(arguments, dir.path(), input);
    // With -0 the list written is NUL-separated too.
    if (arguments.contains("-0"))
        QCOMPARE(QString::fromUtf8(run.rawOut).split(QChar(0), Qt::SkipEmptyParts), listed);
    else
        QCOMPARE(run.outLines(), listed);
    QCOMPARE(run.err, QString());
    // Listing nothing with -l is expected to end with 1, while fix with an empty list ends with 0.
    // Each row above comes to 0, as the only empty one is a fix.
    QCOMPARE(run.exitCode, listed.isEmpty() && arguments.contains("-l") ? 1 : 0);
}

void TestFileLists::refusesAListItCannotRead()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("a.ess"));

    // a.ess could be repaired, but a list that cannot be read stops the whole command, with 2 and
    // not the 1 of a file that fails.
    const TTandrelRun run = runTandrel({"fix", "--files-from", "missing.txt", "a.ess"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    // value(0) gives an empty string when there is no line, so the check fails instead of reading
    // past the end.
    QCOMPARE(run.errLines().value(0),
             "tandrel: cannot read the list of files missing.txt: No such file or directory");
    // No TNR_a.ess beside it: nothing was repaired.
    QCOMPARE(dir.entries(), QStringList{"a.ess"});
}

void TestFileLists::walksFoldersWithRecursive_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("exitCode");

    // In the byte order of the paths: capitals first, "-" before "/".
    const QStringList underSaves{"saves/B.ESS",   "saves/a-b.ess",       "saves/a.ess",
                                 "saves/a/z.ess", "saves/file link.ess", "saves/old/c.Ess"};
    // The order is that of the whole paths, not folder by folder: after "saves/a" come "-", "."
    // and "/" in that order, so a-b.ess, a.ess, a/z.ess.
    QTest::newRow("a folder") << QStringList{"inspect", "-l", "-r", "saves"} << underSaves
                              << QString() << 0;
    // Only the files within the folder are sorted; the arguments keep their places, and top.ess,
    // named twice, is listed twice. The slash given is not doubled in the paths.
    QTest::newRow("a folder with its slash, among files")
        << QStringList{"inspect", "-l", "--recursive", "top.ess", "saves/", "top.ess"}
        << QStringList{"top.ess"} + underSaves + QStringList{"top.ess"} << QString() << 0;
    QTest::newRow("a folder from a list")
        << QStringList{"inspect", "-l", "-r", "--files-from", "list.txt"} << underSaves << QString()
        << 0;
    QTest::newRow("without -r a folder is no savegame")
        << QStringList{"inspect", "-l", "saves"} << QStringList()
        << "tandrel: saves: a folder, not a savegame file" << 1;
}

void TestFileLists::walksFoldersWithRecursive()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, listed);
    QFETCH(QString, error);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    for (const char *name : {"top.ess", "saves/a.ess", "saves/B.ESS", "saves/a-b.ess",
                             "saves/a/z.ess", "saves/old/c.Ess", "elsewhere/far.ess"})
        QVERIFY(dir.writeStuck(QLatin1String(name)));
    // Its ending keeps it out of the walk, so it must cause neither a line nor an error.
    QVERIFY(writeFile(dir.filePath("saves/notes.txt"), "not a savegame"));
    QVERIFY(writeFile(dir.filePath("list.txt"), "saves\n"));
    // A folder with the name of a savegame is no savegame, and as it is empty it adds nothing to
    // the list.
    QVERIFY(QDir(dir.filePath("saves/folder.ess")).mkpath("."));
    // A link to a folder is never followed, not even one named like a savegame; a link to a
    // savegame is read.
    QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("saves/old/linked")));
    QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("saves/linked.ess")));
    QVERIFY(QFile::link(dir.filePath("top.ess"), dir.filePath("saves/file link.ess")));

    const TTandrelRun run = runTandrel(arguments, dir.path());
    QCOMPARE(run.outLines(), listed);
    // The errors are compared in full, so the walk must pass over the odd entries silently.
    QCOMPARE(run.errLines(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(run.exitCode, exitCode);
}

void TestFileLists::namesAFolderItCannotRead()
{
    // The system lets root read anywhere: the program runs as another user then.
    const TTandrelAsUser tandrel(geteuid() == 0);
    // Without a way to run as another user, root would read the locked folder and the test would
    // prove nothing.
    if (!tandrel.whyNot().isEmpty())
        QSKIP(qPrintable(tandrel.whyNot()));
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("saves/a.ess"));
    QVERIFY(dir.writeStuck("saves/locked/b.ess"));
    // The other user must be able to enter the folder that holds the savegames.
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray locked = QFile::encodeName(dir.filePath("saves/locked"));
    QCOMPARE(chmod(locked.constData(), 0), 0);

    QProcess process;
    QVERIFY(tandrel.run(process, {"inspect", "-r", "saves"}, dir.path()));
    // The mode is set back before the checks, as a failing one leaves the function at once and the
    // locked folder could not be cleared away.
    chmod(locked.constData(), 0700);

    // The folder counts as a file that cannot be read; the rest is read.
    QVERIFY(
        QString::fromUtf8(process.readAllStandardOutput()).startsWith("saves/a.ess: Byte found;"));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "tandrel: saves/locked: cannot read the folder: Permission denied\n");
    QCOMPARE(process.exitCode(), 1);
}

void TestFileLists::skipsSavegamesThatWouldShareACopy()
{
    // With one output folder, x.ess and a/x.ess would both become out/TNR_x.ess, while b/y.ess has
    // out/TNR_y.ess to itself.
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("x.ess"));
    QVERIFY(dir.writeStuck("a/x.ess"));
    QVERIFY(dir.writeStuck("b/y.ess"));
    QVERIFY(QDir(dir.path()).mkdir("out"));

    // Both are named before anything is written; the same savegame named twice shares with
    // nothing.
    const TTandrelRun run = runTandrel(
        {"fix", "--output-dir", "out", "b/y.ess", "x.ess", "a/x.ess", "b/y.ess"}, dir.path());
    const QStringList lines = run.outLines();
    // Checked first, since the lines are taken by their index below.
    QCOMPARE(lines.size(), 4);
    // The skipped ones come first although b/y.ess is the first argument, which shows that the
    // names are compared before the first repair.
    QCOMPARE(lines.mid(0, 2),
             QStringList({"x.ess: Skipped (x.ess would get the same copy as a/x.ess)",
                          "a/x.ess: Skipped (a/x.ess would get the same copy as x.ess)"}));
    QVERIFY2(lines[2].startsWith("b/y.ess: Write success; saved as out/TNR_y.ess;"),
             qPrintable(lines[2]));
    // The second mention finds the copy that the first has just written.
    QCOMPARE(lines[3], "b/y.ess: Already repaired (out/TNR_y.ess)");
    // One savegame was repaired, but the skipped ones make the command end with 1.
    QCOMPARE(run.exitCode, 1);
    // Neither of the two was written, not even the first one named.
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"TNR_y.ess"});
}

QTEST_GUILESS_MAIN(TestFileLists)
#include "tst_filelists.moc"
