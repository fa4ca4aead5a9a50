// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The commands and options that a help text or a manual page names, sorted.
struct TNames
{
    QStringList commands;
    QStringList options;

    // Help of several commands repeats options such as --help, and a manual page may show one
    // option in both SYNOPSIS and OPTIONS, so repeats are dropped. The order only decides how
    // names appear in a failure message, as missingFrom() looks names up by value.
    void sort()
    {
        commands.sort();
        commands.removeDuplicates();
        options.sort();
        options.removeDuplicates();
    }
};

QStringList optionsIn(const QString &text)
{
    // The look-behind rejects a hyphen inside a word: "--output-dir" is one match, not also
    // "-dir", and "read-only" gives none. A letter must follow the hyphens, so "-1" is not an
    // option.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z][\\w-]*"));
    QStringList found;
    for (const QRegularExpressionMatch &match : option.globalMatch(text))
        found << match.captured();
    return found;
}

QString helpText(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs past 60 seconds or exits with an error gives an empty
    // text, from which no names are read.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lines of a help text's section, from its heading to the next blank line.
QStringList helpSection(const QString &text, const QString &heading)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The heading must be the whole line. Without it indexOf() gives -1 and the loop's start >= 0
    // test leaves the section empty.
    const qsizetype start = lines.indexOf(heading);
    QStringList section;
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        section << lines[i];
    return section;
}

// The options a help text defines: the first column of its Options section.
QStringList definedOptions(const QString &text)
{
    static const QRegularExpression columnGap(QStringLiteral("\\s{2,}"));
    QStringList options;
    for (const QString &line : helpSection(text, QStringLiteral("Options:"))) {
        // Lines indented further are wrapped descriptions and are skipped. From "  -h, --help
        // Show help" the split at the wide gap keeps "-h, --help", so options mentioned in a
        // description do not count as defined.
        if (line.startsWith(QLatin1String("  -")))
            options << optionsIn(line.trimmed().split(columnGap).constFirst());
    }
    return options;
}

// The program's help and the help of each command it lists.
TNames helpNames(const QString &program)
{
    const QString help = helpText(program, {QStringLiteral("--help")});
    TNames names;
    names.options = definedOptions(help);
    // Exactly two spaces, then a word character: a continuation line with a deeper indent does not
    // match and adds no command.
    static const QRegularExpression commandLine(QStringLiteral("^  (\\w[\\w-]*)"));
    for (const QString &line : helpSection(help, QStringLiteral("Commands:"))) {
        const QRegularExpressionMatch match = commandLine.match(line);
        if (match.hasMatch())
            names.commands << match.captured(1);
    }
    // Commands have options of their own that the program's general help need not show, so the
    // program is run once more for each command found above.
    for (const QString &command : std::as_const(names.commands))
        names.options << definedOptions(helpText(program, {command, QStringLiteral("--help")}));
    names.sort();
    return names;
}

// A manual page's commands are the tags of its COMMANDS section; its options are the tags of
// its OPTIONS section and whatever its SYNOPSIS shows.
TNames manNames(const QString &path)
{
    QFile file(path);
    // An unreadable page gives no names, and the comparison then reports what the help names as
    // missing from the page.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression fontChange(QStringLiteral("\\\\f[BIRP]"));
    QString page = QString::fromUtf8(file.readAll());
    // Undoes the roff escapes before names are matched: "\fB\-\-help\fR" becomes "--help". With
    // the escapes left in, the option pattern would not see the double hyphen.
    page.replace(QLatin1String("\\-"), QLatin1String("-")).remove(fontChange);

    TNames names;
    QString section;
    bool tag = false;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH "))) {
            section = line.mid(4).trimmed();
            continue;
        }
        // The tag of a .TP paragraph stands on the line after the macro, so the flag set by the
        // previous line is read here before this line overwrites it.
        const bool isTag = tag;
        tag = line.startsWith(QLatin1String(".TP"));
        // The words of a line without its macro: ".BR -h , --help" gives "-h , --help".
        const QString words = line.startsWith(QLatin1Char('.')) ? line.section(u' ', 1) : line;
        // SYNOPSIS has no tags, so options are taken from any of its lines. In OPTIONS and
        // COMMANDS only tag lines count, which keeps options or words mentioned in descriptions
        // out of the comparison.
        if (section == QLatin1String("SYNOPSIS"))
            names.options << optionsIn(words);
        else if (section == QLatin1String("OPTIONS") && isTag)
            names.options << optionsIn(words);
        else if (section == QLatin1String("COMMANDS") && isTag)
            names.commands << words.section(u' ', 0, 0);
    }
    names.sort();
    return names;
}

// The names of others that names lacks.
QStringList missingFrom(const QStringList &names, const QStringList &others)
{
    QStringList missing;
    for (const QString &name : others) {
        if (!names.contains(name))
            missing << name;
    }
    return missing;
}

} // namespace

// Holds the manual pages against the programs themselves: one test runs the help and compares
// names in both directions, the other collects the statuses of real JSON reports and looks them up
// in the page.
class TestManPages : public QObject
{
    Q_OBJECT

private slots:
    void manPageAndHelpNameTheSame_data();
    void manPageAndHelpNameTheSame();
    void manPageListsEveryJsonStatus();
};

void TestManPages::manPageAndHelpNameTheSame_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");

    QTest::newRow("tandrel(1)") << TANDREL_EXECUTABLE << TANDREL_MAN_DIR "/tandrel.1";
    QTest::newRow("TNR(1)") << TNR_EXECUTABLE << TANDREL_MAN_DIR "/TNR.1";
}

void TestManPages::manPageAndHelpNameTheSame()
{
    QFETCH(QString, program);
    QFETCH(QString, page);

    const TNames help = helpNames(program);
    const TNames man = manNames(page);
    // Without this check a program whose help cannot be read, together with an unreadable page,
    // would compare as equal.
    QVERIFY(!help.options.isEmpty());
    const QStringList notInMan =
        missingFrom(man.commands, help.commands) + missingFrom(man.options, help.options);
    QVERIFY2(notInMan.isEmpty(), qPrintable(QStringLiteral("only the help names ") +
                                            notInMan.join(QStringLiteral(", "))));
    const QStringList notInHelp =
        missingFrom(help.commands, man.commands) + missingFrom(help.options, man.options);
    QVERIFY2(notInHelp.isEmpty(), qPrintable(QStringLiteral("only the manual page names ") +
                                             notInHelp.join(QStringLiteral(", "))));
}

// Every status a JSON report gives, over files of each kind, is one the manual page lists, in
// quotes or bold on a line of its own.
void TestManPages::manPageListsEveryJsonStatus()
{
    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("stuck.ess"));
    QVERIFY(dir.writeStuck("repaired.ess"));
    QVERIFY(dir.write("working.ess", wellFormedSavegame("\x00\x00\x00\x44")));
    QVERIFY(dir.write("unknown.ess", wellFormedSavegame("\x00\x00\x80\x3F")));
    QVERIFY(writeFile(dir.filePath("notes.ess"), QByteArray(100, 'x')));
    QVERIFY(writeFile(dir.filePath("short.ess"), "TES4"));
    QVERIFY(dir.write("nomarker.ess", TSavegameBuilder().signature().filler(100)));
    QVERIFY(QDir(dir.path()).mkdir("folder.ess"));
    const QStringList files{"stuck.ess", "repaired.ess", "working.ess", "unknown.ess", "notes.ess",
                            "short.ess", "nomarker.ess", "folder.ess",  "missing.ess"};
    // This run has no --json and its output is not collected; it comes before the loop, where one
    // command names TNR_repaired.ess besides the common files.
    QVERIFY(runTandrel({"fix", "repaired.ess"}, dir.path()).exitCode == 0);

    QStringList statuses;
    // The commands share one folder, so their order matters: the plain fix --json comes last, and
    // whatever it writes is not there for the runs before it.
    for (const QStringList &command :
         {QStringList{"inspect", "--json"}, QStringList{"fix", "--json", "-n"},
          QStringList{"fix", "--json", "--output-dir", "missing"},
          QStringList{"fix", "--json", "--all", "TNR_repaired.ess"},
          QStringList{"fix", "--json"}}) {
        // The report is read as one JSON object per output line, from which only the status is
        // kept.
        for (const QString &line : runTandrel(command + files, dir.path()).outLines())
            statuses << QJsonDocument::fromJson(line.toUtf8()).object().value("status").toString();
    }
    statuses.removeDuplicates();
    // Makes sure the runs above reached these outcomes; otherwise the search of the page could
    // pass with hardly a status to look for.
    for (const char *status : {"Byte found", "Write success", "Would skip", "Read failed"})
        QVERIFY2(statuses.contains(QLatin1String(status)), status);

    QFile file(QStringLiteral(TANDREL_MAN_DIR "/tandrel.1"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString page = QString::fromUtf8(file.readAll());
    for (const QString &status : std::as_const(statuses)) {
        // For "Would skip" this finds "Would skip" in double quotes, or a line that begins with .B
        // or .BR and then the status. MultilineOption lets ^ match at the start of any line, and
        // \b stops a longer word from passing for the status.
        const QRegularExpression listed(
            QStringLiteral("\"%1\"|^\\.BR? %1\\b").arg(QRegularExpression::escape(status)),
            QRegularExpression::MultilineOption);
        QVERIFY2(page.contains(listed), qPrintable(status));
    }
}

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"
