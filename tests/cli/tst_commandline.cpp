// SPDX-License-Identifier: MIT
#include "tandrel/version.h"
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"

// Qt
#include <QDir>
#include <QTest>

// Runs the built program with command lines that are wrong, ask for the version or help, or name
// files beginning with a dash, and checks its exit code, its texts and, after a refusal, the files
// left in its folder. Qt Test calls a slot once for each row that the slot of the same name ending
// in _data has added, and QFETCH takes the row's values by column name, so names and types must
// agree between the two. Tests that need a savegame make a new folder for each row, so rows cannot
// disturb one another.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void refusesAWrongCommandLine_data();
    void refusesAWrongCommandLine();
    void showsVersionAndHelp_data();
    void showsVersionAndHelp();
    void commandHelpListsOnlyTheFilesAsArguments_data();
    void commandHelpListsOnlyTheFilesAsArguments();
    void suggestsDoubleDashForANameThatLooksLikeAFile_data();
    void suggestsDoubleDashForANameThatLooksLikeAFile();
    void takesANameAfterDoubleDashAsFile();
};

// Rows with an empty message check the exit code and the help pointed to, but leave the wording of
// the error open.
void TestCommandLine::refusesAWrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("help");    // the help the error points to
    QTest::addColumn<QString>("message"); // the error's first line, where it is checked

    // Which help is named shows how far the program got: its own help where no command was
    // accepted, the command's help once one was.
    const QString program = QStringLiteral("tandrel --help");
    const QString inspect = QStringLiteral("tandrel inspect --help");
    const QString fix = QStringLiteral("tandrel fix --help");
    QTest::newRow("no command") << QStringList() << program << QString();
    QTest::newRow("unknown command") << QStringList{"repair", "save.ess"} << program << QString();
    // The option is valid for inspect, but it stands where the command should be, so the error
    // points to the program's help.
    QTest::newRow("option before the command")
        << QStringList{"--json", "inspect", "save.ess"} << program << QString();
    QTest::newRow("inspect without a file") << QStringList{"inspect"} << inspect << QString();
    // An option alone does not count as a file.
    QTest::newRow("fix without a file") << QStringList{"fix", "--force"} << fix << QString();
    QTest::newRow("unknown option")
        << QStringList{"inspect", "--bogus", "save.ess"} << inspect << QString();
    // Known to fix alone: the options of one command are not accepted by the other.
    QTest::newRow("fix option on inspect")
        << QStringList{"inspect", "--force", "save.ess"} << inspect << QString();
    QTest::newRow("json before the command")
        << QStringList{"--json", "fix", "save.ess"} << program << QString();
    QTest::newRow("all on inspect")
        << QStringList{"inspect", "--all", "save.ess"} << inspect << QString();
    // This row and the next two cover the three pairs of --in-place, --output and --output-dir,
    // which exclude one another.
    QTest::newRow("in place with output")
        << QStringList{"fix", "--in-place", "--output", "out.ess", "save.ess"} << fix << QString();
    QTest::newRow("in place with an output folder")
        << QStringList{"fix", "--in-place", "--output-dir", ".", "save.ess"} << fix << QString();
    QTest::newRow("output with an output folder")
        << QStringList{"fix", "-o", "out.ess", "--output-dir", ".", "save.ess"} << fix << QString();
    // The test's folder holds save.ess and nothing else, so this output folder does not exist.
    QTest::newRow("missing output folder")
        << QStringList{"fix", "--output-dir", "missing", "save.ess"} << fix << QString();
    // Here the path does exist, but as the savegame that the test wrote.
    QTest::newRow("output folder that is a file")
        << QStringList{"fix", "--output-dir", "save.ess", "save.ess"} << fix << QString();
    QTest::newRow("help of an unknown command")
        << QStringList{"help", "repair"} << program << QString();
    QTest::newRow("help of two commands")
        << QStringList{"help", "fix", "inspect"} << program << QString();
    // The option comes last, so that no word is left to be its value.
    QTest::newRow("preset without its value")
        << QStringList{"fix", "save.ess", "--preset"} << fix << QString();
    QTest::newRow("short preset without its value")
        << QStringList{"fix", "save.ess", "-p"} << fix << QString();
    // The short and the long spellings of --list are both tried against an option that it cannot
    // be joined with.
    QTest::newRow("list with quiet")
        << QStringList{"inspect", "-l", "-q", "save.ess"} << inspect << QString();
    QTest::newRow("list with json")
        << QStringList{"inspect", "--list", "--json", "save.ess"} << inspect << QString();
    QTest::newRow("list on fix") << QStringList{"fix", "-l", "save.ess"} << fix << QString();
    QTest::newRow("files from a list without its name")
        << QStringList{"fix", "--files-from"} << fix << QString();
    // An empty value is still a value: it is refused, not treated as if --output had not been
    // given.
    QTest::newRow("empty output") << QStringList{"fix", "--output", "", "save.ess"} << fix
                                  << QString();

    // Unknown options, named as they were typed, with the nearest known one where it is close.
    QTest::newRow("near a long option") << QStringList{"inspect", "--jsn", "save.ess"} << inspect
                                        << "Unknown option '--jsn'; did you mean --json?";
    // The message names the option without its value: "--prest=40" is reported as '--prest'.
    QTest::newRow("near a long option with a value")
        << QStringList{"fix", "--prest=40", "save.ess"} << fix
        << "Unknown option '--prest'; did you mean --preset?";
    QTest::newRow("one letter off") << QStringList{"fix", "--forse", "save.ess"} << fix
                                    << "Unknown option '--forse'; did you mean --force?";
    // With no known option close enough, the sentence ends after the name.
    QTest::newRow("near nothing") << QStringList{"fix", "--bogus", "save.ess"} << fix
                                  << "Unknown option '--bogus'.";
    // inspect knows -q and fix does not; a single letter gets no suggestion.
    QTest::newRow("unknown letter")
        << QStringList{"fix", "-q", "save.ess"} << fix << "Unknown option '-q'.";
    QTest::newRow("before the command") << QStringList{"--verison"} << program
                                        << "Unknown option '--verison'; did you mean --version?";
    // A command's option before the command: the line says where it goes.
    QTest::newRow("json before inspect")
        << QStringList{"--json", "inspect", "save.ess"} << program
        << "Option '--json' goes after the command: tandrel inspect --json ...";
    // The line names fix, the command that has -n, although inspect was typed.
    QTest::newRow("fix's option before inspect")
        << QStringList{"-n", "inspect", "save.ess"} << program
        << "Option '-n' goes after the command: tandrel fix -n ...";
    // "saves" is no command, so the command in the advice comes from the option alone.
    QTest::newRow("recursive with no command")
        << QStringList{"--recursive", "saves"} << program
        << "Option '--recursive' goes after the command: tandrel inspect --recursive ...";
}

void TestCommandLine::refusesAWrongCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, help);
    QFETCH(QString, message);

    // The savegame is there and well formed, so a refusal can only come from the command line.
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("save.ess"));

    const TTandrelRun run = runTandrel(arguments, dir.path());
    // A run that did not finish would give -1 and fail here as well.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // The line feed in front of Try makes sure that the pointer to the help stands on a line of
    // its own, after the error.
    QVERIFY2(run.err.endsWith("\nTry '" + help + "'.\n"), qPrintable(run.err));
    if (!message.isEmpty())
        QCOMPARE(run.errLines().value(0), "tandrel: " + message);
    // A refused command line must not have written anything, such as the out.ess that some rows
    // name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"save.ess"});
}

// The first text in mentions is also what the output has to start with, so its place in the list
// matters.
void TestCommandLine::showsVersionAndHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");

    // One text with its line feed, joined from literals at compile time, so a new version number
    // needs no change here.
    const QStringList version{"tandrel " TANDREL_VERSION "\n"};
    QTest::newRow("version") << QStringList{"--version"} << version;
    QTest::newRow("version of a command") << QStringList{"fix", "--version"} << version;
    // The version is shown although a file is named, and x.ess need not exist.
    QTest::newRow("short version of a command") << QStringList{"inspect", "-v", "x.ess"} << version;
    QTest::newRow("capital short version") << QStringList{"-V"} << version;
    QTest::newRow("capital short version of a command") << QStringList{"fix", "-V"} << version;
    const QStringList programHelp{
        "Usage: tandrel COMMAND [options] FILE...\n", "inspect [-l | -q | --json] FILE...",
        "fix [-a] [-p HH] [-o PATH | --output-dir DIR | --in-place] [-f] [-n] [--json] FILE...",
        "help [COMMAND]", "address and byte are numbers in decimal"};
    QTest::newRow("help") << QStringList{"--help"} << programHelp;
    QTest::newRow("help command") << QStringList{"help"} << programHelp;
    // help has no help text of its own: asked for it, it shows the program's.
    QTest::newRow("help of the help command") << QStringList{"help", "--help"} << programHelp;
    const QStringList inspectHelp{"Usage: tandrel inspect [options] FILE...\n",
                                  "-l, --list",
                                  "-q, --quiet",
                                  "--json",
                                  "--files-from <LIST>",
                                  "-0, --null",
                                  "-r, --recursive",
                                  "address and byte are numbers in decimal"};
    // Both ways of asking for a command's help share one list, so they cannot drift apart.
    QTest::newRow("help of inspect") << QStringList{"inspect", "--help"} << inspectHelp;
    QTest::newRow("help command for inspect") << QStringList{"help", "inspect"} << inspectHelp;
    const QStringList fixHelp{"Usage: tandrel fix [options] FILE...\n",
                              "-a, --all",
                              "-p, --preset <HH>",
                              "-o, --output <PATH>",
                              "--output-dir <DIR>",
                              "--in-place",
                              "-f, --force",
                              "-n, --dry-run",
                              "--json",
                              "address and byte are numbers in decimal"};
    // Uses the short -h, where the row for inspect uses --help.
    QTest::newRow("help of fix") << QStringList{"fix", "-h"} << fixHelp;
    QTest::newRow("help command for fix") << QStringList{"help", "fix"} << fixHelp;
}

void TestCommandLine::showsVersionAndHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);

    // Started by its full path: the texts still name it tandrel.
    const TTandrelRun run = runTandrel(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // The start is checked apart from the loop, which would accept the usage line anywhere in the
    // text.
    QVERIFY2(run.out.startsWith(mentions.constFirst()), qPrintable(run.out));
    for (const QString &text : mentions)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
    // A slash before the name would mean that the path it was started by had found its way into
    // the text.
    QVERIFY2(!run.out.contains(QLatin1String("/tandrel")), qPrintable(run.out));
}

void TestCommandLine::commandHelpListsOnlyTheFilesAsArguments_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("inspect") << "inspect";
    QTest::newRow("fix") << "fix";
}

void TestCommandLine::commandHelpListsOnlyTheFilesAsArguments()
{
    QFETCH(QString, command);

    const TTandrelRun run = runTandrel({command, QStringLiteral("--help")});
    // Everything behind the heading; empty when the heading is missing, and then the next check
    // fails.
    const QString arguments = run.out.section(QStringLiteral("Arguments:\n"), 1);
    QVERIFY2(arguments.startsWith(QLatin1String("  FILE ")), qPrintable(run.out));
    // A single line feed means a single line: FILE is the only argument listed and nothing follows
    // it.
    QCOMPARE(arguments.count(QLatin1Char('\n')), 1);
    // Both ways of asking must give the same text, byte for byte once decoded.
    QCOMPARE(runTandrel({QStringLiteral("help"), command}).out, run.out);
}

// In rows with hinted set, the name must be the second argument, as the test takes it from there.
void TestCommandLine::suggestsDoubleDashForANameThatLooksLikeAFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hinted");

    QTest::newRow("savegame name") << QStringList{"inspect", "-dash.ess"} << true;
    // A slash is enough to make an unknown long option look like a path.
    QTest::newRow("long form with a folder") << QStringList{"fix", "--saves/x.ess"} << true;
    // Nothing in this name points to a file; the hint rests on the file "-dash" that the test
    // writes.
    QTest::newRow("existing file without a dot") << QStringList{"inspect", "-dash"} << true;
    QTest::newRow("unknown option") << QStringList{"inspect", "--bogus", "save.ess"} << false;
    // "-out.ess" looks like a file but is the value of --output, so the error is about --bogus and
    // gives no hint.
    QTest::newRow("value of an option")
        << QStringList{"fix", "--output", "-out.ess", "--bogus", "save.ess"} << false;
}

void TestCommandLine::suggestsDoubleDashForANameThatLooksLikeAFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, hinted);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("-dash"));

    const TTandrelRun run = runTandrel(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    // For "-dash.ess" this gives "'-dash.ess': to name a file that begins with a dash, put --
    // before it."
    const QString hint = QStringLiteral("'%1': to name a file that begins with a dash, put -- "
                                        "before it.")
                             .arg(hinted ? arguments.at(1) : QString());
    QCOMPARE(run.err.contains(hint), hinted);
    // Without a hint the text above has an empty name and would hardly be found anyway; this check
    // rules out a hint for some other name.
    QCOMPARE(run.err.contains(QLatin1String("put -- before it")), hinted);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"-dash"});
}

void TestCommandLine::takesANameAfterDoubleDashAsFile()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("--force"));

    // Were --force read as an option here, fix would have no file left and would end with 2.
    const TTandrelRun run = runTandrel({"fix", "--", "--force"}, dir.path());
    // The copy's name is the prefix TNR_ followed by the whole file name, dashes included.
    QVERIFY2(run.out.startsWith(QLatin1String("--force: Write success; saved as TNR_--force;")),
             qPrintable(run.out));
    QCOMPARE(run.exitCode, 0);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
