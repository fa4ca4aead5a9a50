// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"

// Qt
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Asks a real zsh or fish what it offers for a typed tandrel command line and compares the answer
// with an expected list. The data method lays out the same situations for both shells; the test
// method fills a fresh savegame folder and has completions() start the shell in it. For the option
// rows the expected list is taken at run time from the program's help, not written down here. Both
// lists are sorted before they are compared, so the order in which a shell offers its candidates
// plays no part.
enum class TShell
{
    Zsh,
    Fish,
};

// What the shell's completion of tandrel offers for the line typed so far, in workingDirectory:
// zsh completes in an interactive shell (zshcompletion.zsh), fish answers "complete -C". Folders
// are given without their final slash.
QStringList completions(TShell shell, const QString &line, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // The folder is the home too, for a name typed with "~/".
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), workingDirectory);
    process.setProcessEnvironment(environment);
    // The user's startup files are kept out with -f and --no-config, so personal settings cannot
    // change the candidates. The line travels as an argument of its own and is not pasted into the
    // fish script, so blanks or quotes in it need no escaping.
    if (shell == TShell::Zsh)
        process.start(QStringLiteral("zsh"),
                      {QStringLiteral("-f"), QStringLiteral(TANDREL_ZSH_DRIVER),
                       QStringLiteral(TANDREL_ZSH_COMPLETION_DIR), workingDirectory, line});
    else
        process.start(QStringLiteral("fish"),
                      {QStringLiteral("--no-config"), QStringLiteral("-c"),
                       QStringLiteral("source $argv[1]; complete -C $argv[2]"),
                       QStringLiteral(TANDREL_FISH_COMPLETION), line});
    // A failure comes back as a one-entry list, not an empty one: the row "no file as preset"
    // expects nothing to be offered and would pass on an empty list. The shell's error text then
    // shows up in the failed comparison.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("the shell failed: ") +
                QString::fromUtf8(process.readAllStandardError())};
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QStringList offered;
    // zsh: NUL-ended candidates; fish: a candidate a line, a tab before its description.
    for (const QString &entry :
         out.split(shell == TShell::Zsh ? QChar(0) : QChar(u'\n'), Qt::SkipEmptyParts)) {
        // An entry without a tab is taken whole, so zsh's candidates pass through here unchanged
        // unless they hold a tab.
        QString candidate = entry.section(QLatin1Char('\t'), 0, 0);
        // "saves/" becomes "saves", while a lone "/" stays as it is and does not turn into an
        // empty name.
        if (candidate.size() > 1 && candidate.endsWith(QLatin1Char('/')))
            candidate.chop(1);
        offered << candidate;
    }
    offered.sort();
    offered.removeDuplicates();
    return offered;
}

} // namespace

Q_DECLARE_METATYPE(TShell)

// The completions for zsh and fish, tried in their shells; bash's has tst_completion.
class TestShellCompletion : public QObject
{
    Q_OBJECT

private slots:
    void offersWhatTheProgramTakes_data();
    void offersWhatTheProgramTakes();
};

void TestShellCompletion::offersWhatTheProgramTakes_data()
{
    QTest::addColumn<TShell>("shell");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("offered"); // with the options of these help arguments below
    QTest::addColumn<QStringList>("help");

    const QStringList commands{"fix", "help", "inspect"};
    // The order is by character code, capitals before small letters. notes.txt lies in the same
    // folder but is left out, so a completion that offers files of other kinds fails here.
    const QStringList savegamesAndFolders{"B.ESS", "Save 3.ess", "a.ess", "saves"};
    for (const auto &[shell, name] : {std::pair{TShell::Zsh, "zsh"}, {TShell::Fish, "fish"}}) {
        // The shell's name goes in front, as in "zsh: commands", which keeps the row names
        // distinct between the two shells.
        const auto row = [name = QString::fromLatin1(name)](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(name + QStringLiteral(": ") + QLatin1String(what)));
        };
        // The blank at the end matters: it starts a new, empty word, so the shell completes the
        // next argument and not the name "tandrel".
        row("commands") << shell << "tandrel " << commands << QStringList();
        row("program's options") << shell << "tandrel -" << QStringList() << QStringList{"--help"};
        row("inspect's options") << shell << "tandrel inspect -" << QStringList()
                                 << QStringList{"inspect", "--help"};
        row("fix's options") << shell << "tandrel fix -" << QStringList()
                             << QStringList{"fix", "--help"};
        row("savegames and folders")
            << shell << "tandrel inspect " << savegamesAndFolders << QStringList();
        row("under the home folder")
            << shell << "tandrel fix ~/"
            << QStringList{"~/B.ESS", "~/Save 3.ess", "~/a.ess", "~/saves"} << QStringList();
        row("inside a folder") << shell << "tandrel fix saves/" << QStringList{"saves/old.ess"}
                               << QStringList();
        row("any file as output") << shell << "tandrel fix --output n" << QStringList{"notes.txt"}
                                  << QStringList();
        row("any file as a list") << shell << "tandrel fix --files-from n"
                                  << QStringList{"notes.txt"} << QStringList();
        row("only folders as output folder")
            << shell << "tandrel fix --output-dir " << QStringList{"saves"} << QStringList();
        row("no file as preset") << shell << "tandrel fix -p " << QStringList() << QStringList();
        row("commands after help") << shell << "tandrel help " << commands << QStringList();
    }
}

void TestShellCompletion::offersWhatTheProgramTakes()
{
    QFETCH(TShell, shell);
    QFETCH(QString, line);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, help);

    const QString program = shell == TShell::Zsh ? QStringLiteral("zsh") : QStringLiteral("fish");
    // Only the current row is skipped, so the rows of the other shell still run.
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + QStringLiteral(" is not installed (Debian package ") + program +
                         QStringLiteral(")")));
    TSavegameFolder dir;
    for (const char *name : {"a.ess", "Save 3.ess", "B.ESS", "notes.txt", "saves/old.ess"}) {
        // QFile does not create folders, so this must come before "saves/old.ess" is opened. On
        // the later rounds the folder is there already and mkpath() still succeeds.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("saves")));
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!help.isEmpty()) {
        offered = optionsOfHelp(help);
        // Guards against help that yielded no options: an empty expectation would match a shell
        // that offers nothing.
        QVERIFY(offered.contains(QLatin1String("--version")));
    }
    offered.sort();

    QCOMPARE(completions(shell, line, dir.path()), offered);
}

QTEST_GUILESS_MAIN(TestShellCompletion)
#include "tst_shellcompletion.moc"
