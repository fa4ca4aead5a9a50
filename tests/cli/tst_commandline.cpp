#include "tandrel/version.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"

// Qt
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void refusesAWrongCommandLine_data();
    void refusesAWrongCommandLine();
    void showsVersionAndHelp_data();
    void showsVersionAndHelp();
    void takesANameAfterDoubleDashAsFile();
};

void TestCommandLine::refusesAWrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"repair", "save.ess"};
    QTest::newRow("option before the command") << QStringList{"--json", "inspect", "save.ess"};
    QTest::newRow("inspect without a file") << QStringList{"inspect"};
    QTest::newRow("fix without a file") << QStringList{"fix", "--force"};
    QTest::newRow("unknown option") << QStringList{"inspect", "--all", "save.ess"};
    QTest::newRow("fix option on inspect") << QStringList{"inspect", "--force", "save.ess"};
    QTest::newRow("json on fix") << QStringList{"fix", "--json", "save.ess"};
    QTest::newRow("preset without its value") << QStringList{"fix", "save.ess", "--preset"};
    QTest::newRow("empty output") << QStringList{"fix", "--output", "", "save.ess"};
}

void TestCommandLine::refusesAWrongCommandLine()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(dir.filePath("save.ess")));

    const TTandrelRun run = runTandrel(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QLatin1String("tandrel --help")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"save.ess"});
}

void TestCommandLine::showsVersionAndHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("version") << QStringList{"--version"} << QStringList{"tandrel " TANDREL_VERSION};
    QTest::newRow("help") << QStringList{"--help"}
                          << QStringList{"inspect [--json] FILE...",
                                         "fix [--preset HH] [--output PATH] [--force] FILE..."};
    QTest::newRow("help of inspect")
        << QStringList{"inspect", "--help"} << QStringList{"inspect FILE...", "--json"};
    QTest::newRow("help of fix") << QStringList{"fix", "-h"}
                                 << QStringList{"fix FILE...", "--preset <HH>", "--output <PATH>",
                                                "--force"};
}

void TestCommandLine::showsVersionAndHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);

    const TTandrelRun run = runTandrel(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    for (const QString &text : mentions)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
}

void TestCommandLine::takesANameAfterDoubleDashAsFile()
{
    QTemporaryDir dir;
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(dir.filePath("--force")));

    const TTandrelRun run = runTandrel({"fix", "--", "--force"}, dir.path());
    QVERIFY2(run.out.startsWith(QLatin1String("--force: Write success; saved as TNR_--force;")),
             qPrintable(run.out));
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
