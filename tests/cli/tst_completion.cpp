// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"

// Qt
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// What the bash completion offers for the words typed so far, the last one being completed,
// in a plain bash run in workingDirectory.
QStringList completions(const QStringList &words, const QString &workingDirectory = QString())
{
    // The script gets the completion file as $1 and the words after it. The shift leaves just the
    // words in "$@", so COMP_CWORD is the index of the last one: for tandrel, fix, a it is 2. The
    // function gets the command, the word being completed and the word before it, as bash itself
    // passes them. At least two words are needed, or the last index has none before it.
    const QString driver = QStringLiteral(R"(source "$1"; shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_tandrel tandrel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\0' "${COMPREPLY[@]}")");
    QProcess bash;
    if (!workingDirectory.isEmpty()) {
        bash.setWorkingDirectory(workingDirectory);
        // The folder is the home too, for a name typed with "~/".
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the copy of the environment changes, so the test's own HOME stays as it is.
        environment.insert(QStringLiteral("HOME"), workingDirectory);
        bash.setProcessEnvironment(environment);
    }
    // With -c, the first argument after the script becomes $0, so an extra "bash" stands there and
    // the completion file becomes $1.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                           QStringLiteral("-c"), driver, QStringLiteral("bash"),
                           QStringLiteral(TANDREL_COMPLETION_FILE)} +
                   words);
    // A bash that does not start, runs longer than 60 seconds or ends with an error gives one
    // entry with its error output. The caller's comparison then fails and shows that text.
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(bash.readAllStandardError())};
    // One candidate ends with a NUL, as a name may hold a line end.
    QStringList offered =
        QString::fromUtf8(bash.readAllStandardOutput()).split(QChar(0), Qt::SkipEmptyParts);
    // The order is by character code, so "-dash.ess" comes before "Save 3.ess" and that before
    // "a.ess". The expected lists must be written in this order.
    offered.sort();
    return offered;
}

// The commands that the program's help lists, one a line below "Commands:".
QStringList commandsOfHelp()
{
    // Exactly two blanks must stand before the name: a line indented further has a blank where the
    // first letter is wanted and does not match.
    static const QRegularExpression command(QStringLiteral(R"(^  ([a-z]+)\b)"),
                                            QRegularExpression::MultilineOption);
    const QString help = runTandrel({QStringLiteral("--help")}).out;
    // Takes what follows the heading, then cuts at the first empty line. Without the heading the
    // result is empty and no command is found.
    const QString commands =
        help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    for (const QRegularExpressionMatch &match : command.globalMatch(commands))
        names << match.captured(1);
    names.sort();
    return names;
}

} // namespace

// Options and commands are compared with what the program's own help says, so the completion
// script cannot fall behind it unnoticed. File names are compared with a folder made for each row.
class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the function with the ending _data first, then the one without it once for
    // each row, so the two names must match.
    void offersTheOptionsOfTheHelp_data();
    void offersTheOptionsOfTheHelp();
    void offersTheCommandsOfTheHelp_data();
    void offersTheCommandsOfTheHelp();
    void offersSavegamesAndFolders_data();
    void offersSavegamesAndFolders();
};

void TestCompletion::offersTheOptionsOfTheHelp_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("help");

    QTest::newRow("program") << QStringList{"tandrel", "-"} << QStringList{"--help"};
    QTest::newRow("inspect") << QStringList{"tandrel", "inspect", "-"}
                             << QStringList{"inspect", "--help"};
    QTest::newRow("fix") << QStringList{"tandrel", "fix", "-"} << QStringList{"fix", "--help"};
    // Two dashes leave out the short forms: "-h" does not begin with "--".
    QTest::newRow("fix after its files")
        << QStringList{"tandrel", "fix", "--all", "a.ess", "--"} << QStringList{"fix", "--help"};
}

void TestCompletion::offersTheOptionsOfTheHelp()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, help);

    // Short and long forms alike; those the typed word begins.
    QStringList options = optionsOfHelp(help);
    // These two checks keep an empty list of options from matching an empty completion.
    QVERIFY(options.contains(QLatin1String("--help")));
    QVERIFY(options.contains(QLatin1String("-h")));
    options.removeIf([&words](const QString &option) { return !option.startsWith(words.last()); });
    // The comparison counts the order too, and completions() sorts, so the help's options must be
    // sorted the same way.
    QCOMPARE(completions(words), options);
}

void TestCompletion::offersTheCommandsOfTheHelp_data()
{
    QTest::addColumn<QStringList>("words");

    // An empty last word means that nothing is typed yet, so every command fits.
    QTest::newRow("first word") << QStringList{"tandrel", ""};
    QTest::newRow("after help") << QStringList{"tandrel", "help", ""};
}

void TestCompletion::offersTheCommandsOfTheHelp()
{
    QFETCH(QStringList, words);

    // The commands are written out here, so a help text in which none is found cannot pass by
    // matching an empty offer. A new command has to be added to this list.
    QCOMPARE(commandsOfHelp(), QStringList({"fix", "help", "inspect"}));
    QCOMPARE(completions(words), commandsOfHelp());
}

void TestCompletion::offersSavegamesAndFolders_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offered");

    // The ending counts in either case, as b.ESS shows. The folder is offered as a way to the
    // savegames in it, and notes.txt is left out.
    const QStringList savegamesAndFolders{"-dash.ess", "Save 3.ess", "a.ess",
                                          "b.ESS",     "saves",      "two\nlines.ess"};
    QTest::newRow("files of inspect")
        << QStringList{"tandrel", "inspect", ""} << savegamesAndFolders;
    QTest::newRow("files of fix after a preset")
        << QStringList{"tandrel", "fix", "--preset", "44", ""} << savegamesAndFolders;
    QTest::newRow("begun name") << QStringList{"tandrel", "fix", "a"} << QStringList{"a.ess"};
    // The word is as typed, with a backslash before the blank; the candidate is the plain name.
    QTest::newRow("escaped blank")
        << QStringList{"tandrel", "fix", "Save\\ "} << QStringList{"Save 3.ess"};
    QTest::newRow("open quote") << QStringList{"tandrel", "fix", "\"Save "}
                                << QStringList{"Save 3.ess"};
    QTest::newRow("a name with a line end: one candidate")
        << QStringList{"tandrel", "fix", "two"} << QStringList{"two\nlines.ess"};
    // The candidates keep the "~/" as typed, though the files are looked up in the home folder.
    QTest::newRow("under the home folder")
        << QStringList{"tandrel", "fix", "~/"}
        << QStringList{"~/-dash.ess", "~/Save 3.ess", "~/a.ess",
                       "~/b.ESS",     "~/saves",      "~/two\nlines.ess"};
    QTest::newRow("inside a folder under the home folder")
        << QStringList{"tandrel", "fix", "~/saves/"} << QStringList{"~/saves/old.ess"};
    QTest::newRow("inside a folder")
        << QStringList{"tandrel", "inspect", "saves/"} << QStringList{"saves/old.ess"};
    // After "--" a word that begins with a dash is a file name, so no option is offered.
    QTest::newRow("after double dash")
        << QStringList{"tandrel", "fix", "--", "-"} << QStringList{"-dash.ess"};
    QTest::newRow("any file as output")
        << QStringList{"tandrel", "fix", "--output", "n"} << QStringList{"notes.txt"};
    QTest::newRow("any file after the short output")
        << QStringList{"tandrel", "fix", "-o", "n"} << QStringList{"notes.txt"};
    QTest::newRow("only folders as output folder")
        << QStringList{"tandrel", "fix", "--output-dir", ""} << QStringList{"saves"};
    // Bash splits words at "=", so --output=n reaches the completion as three words.
    QTest::newRow("any file after output and equals")
        << QStringList{"tandrel", "fix", "--output", "=", "n"} << QStringList{"notes.txt"};
    QTest::newRow("no file as preset")
        << QStringList{"tandrel", "fix", "--preset", ""} << QStringList();
    QTest::newRow("no file as short preset")
        << QStringList{"tandrel", "fix", "-p", ""} << QStringList();
    // Unlike -o and -p, -n takes no value, so the next word is a file already.
    QTest::newRow("files after the dry run")
        << QStringList{"tandrel", "fix", "-n", ""} << savegamesAndFolders;
    QTest::newRow("no file after help")
        << QStringList{"tandrel", "help", "fix", ""} << QStringList();
}

void TestCompletion::offersSavegamesAndFolders()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);

    TSavegameFolder dir;
    for (const char *name :
         {"a.ess", "Save 3.ess", "b.ESS", "notes.txt", "-dash.ess", "two\nlines.ess"}) {
        // The files stay empty, as the completion goes by their names alone.
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saves")));
    QFile inside(dir.filePath(QStringLiteral("saves/old.ess")));
    QVERIFY(inside.open(QIODevice::WriteOnly));

    // The folder serves as working directory and as home, so the same files answer the plain names
    // and those with "~/".
    QCOMPARE(completions(words, dir.path()), offered);
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
