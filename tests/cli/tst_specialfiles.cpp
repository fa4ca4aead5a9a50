// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
// POSIX
#include <unistd.h>

namespace {

// Runs the built tandrel on files that are not regular ones and with a standard output that cannot
// take its report. Named pipes, sockets and devices are given as input, and these or a dangling
// link stand where the output should go; each time the messages, the exit code and the folder's
// entries are compared. Those tests use runTandrel(), while the tests of a lost report use
// runWithStandardOutput(), which prepares the descriptor before the program starts. Rows are
// skipped or shortened where the system cannot make the entry they need.
enum class TStandardOutput
{
    Full,       // /dev/full: every write fails for want of space
    Closed,     // the program starts without it
    ReaderGone, // a pipe whose reading end is closed, as when head has read its lines
};

// Runs the built tandrel with its standard output on /dev/full, closed or a pipe nobody reads,
// in the C locale unless told otherwise.
TTandrelRun runWithStandardOutput(const QStringList &arguments, TStandardOutput output,
                                  QProcessEnvironment environment = {})
{
    // An empty environment stands for "none given". LC_ALL outranks the other locale variables, so
    // the system's error texts come in the English that lostReportIsAnError_data() expects. A
    // caller with its own locale must pass a complete environment, since it replaces the inherited
    // one.
    if (environment.isEmpty()) {
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // The modifiers below run in the child between fork and exec, after QProcess has set up the
    // standard descriptors, so they override that setup and leave the test's own output alone.
    // Only async-signal-safe calls belong in them, which close, pipe and dup2 are.
    if (output == TStandardOutput::Full)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == TStandardOutput::Closed)
        process.setChildProcessModifier([] { close(STDOUT_FILENO); });
    else
        process.setChildProcessModifier([] {
            int ends[2];
            if (pipe(ends) == 0) {
                // With the reading end gone, a write fails with EPIPE and also raises SIGPIPE,
                // which by default would end the program. The exit check below accepts a normal
                // exit only, so the row also proves that the program survives the signal.
                close(ends[0]);
                dup2(ends[1], STDOUT_FILENO);
                // Descriptor 1 now holds its own copy of the writing end, so the first one is no
                // longer needed.
                close(ends[1]);
            }
        });
    process.start(QStringLiteral(TANDREL_EXECUTABLE), arguments);
    TTandrelRun finished;
    // This covers a program that did not start, ran longer than a minute or crashed; the caller
    // then gets a result with nothing filled in, and its comparison of the error text fails.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return finished;
    // The output field is left unset, because in these modes no standard output comes back to the
    // test.
    finished.exitCode = process.exitCode();
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

} // namespace

Q_DECLARE_METATYPE(TSpecialFile)
Q_DECLARE_METATYPE(TStandardOutput)

class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void neverReplacesWhatIsNotARegularFile_data();
    void neverReplacesWhatIsNotARegularFile();
    void lostReportIsAnError_data();
    void lostReportIsAnError();
    void systemMessagesTakeTheUserLanguage();
};

void TestSpecialFiles::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("inspect") << "inspect";
    QTest::newRow("fix") << "fix";
}

void TestSpecialFiles::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, command);

    // Each is refused without a byte read; the named pipe, which has no writer, must not hold
    // up the savegame after it.
    TSavegameFolder dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.ess"));
    const QString device = dir.filePath(QStringLiteral("device.ess"));
    const QString socket = dir.filePath(QStringLiteral("socket.ess"));
    const QString save = dir.filePath(QStringLiteral("save.ess"));
    QVERIFY(makeSpecialFile(pipe, TSpecialFile::NamedPipe));
    QVERIFY(makeSpecialFile(socket, TSpecialFile::Socket));
    // Making a device node usually takes privileges, so a failure here is remembered and not
    // fatal: the lists below simply go without the device.
    const bool withDevice = makeSpecialFile(device, TSpecialFile::Device);
    QVERIFY(wellFormedSavegame().writeTo(save));

    // The savegame comes last, so its report proves that the program went on after the refusals.
    QStringList files{pipe, socket, save};
    QStringList expected{"tandrel: " + pipe + ": a named pipe, not a savegame file",
                         "tandrel: " + socket + ": a socket, not a savegame file"};
    if (withDevice) {
        // Position 2 lies between the socket and the savegame. The order becomes pipe, socket,
        // device, savegame, which matches the device's message being appended as the last one
        // expected.
        files.insert(2, device);
        expected << "tandrel: " + device + ": a device, not a savegame file";
    }
    // The refusals are errors about files, on standard error; the savegame's report follows.
    const TTandrelRun run = runTandrel(QStringList{command} + files);
    QCOMPARE(run.errLines(), expected);
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.last().startsWith(save + ": "), qPrintable(lines.last()));
    // One refused file is enough for exit code 1, even though the savegame itself was handled.
    QCOMPARE(run.exitCode, 1);
    QStringList entries{"pipe.ess", "save.ess", "socket.ess"};
    if (withDevice)
        entries << "device.ess";
    // Only fix writes a copy, named with TNR_ in front; inspect must leave the folder as it was.
    if (command == QLatin1String("fix"))
        entries << "TNR_save.ess";
    // The comparison depends on order and the optional names were appended, so the list is sorted
    // again.
    entries.sort();
    QCOMPARE(dir.entries(), entries);
}

void TestSpecialFiles::neverReplacesWhatIsNotARegularFile_data()
{
    QTest::addColumn<TSpecialFile>("kind");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("report"); // %1: the output; an error goes to standard error

    const QString skipped =
        QStringLiteral("Skipped (%1 already exists; use --force to replace it)");
    // The rows fill in %2 at once but pass "%1" for the first place. Since arg() with two texts
    // replaces both in one pass, that "%1" survives, and the test puts the output path there
    // later.
    const QString refused =
        QStringLiteral("tandrel: Write failed (Cannot replace %1: it is %2, not a regular file)");

    QTest::newRow("named pipe") << TSpecialFile::NamedPipe << false << skipped;
    QTest::newRow("named pipe, forced")
        << TSpecialFile::NamedPipe << true << refused.arg("%1", "a named pipe");
    QTest::newRow("device node") << TSpecialFile::Device << false << skipped;
    QTest::newRow("device node, forced")
        << TSpecialFile::Device << true << refused.arg("%1", "a device");
    QTest::newRow("socket, forced")
        << TSpecialFile::Socket << true << refused.arg("%1", "a socket");
    // The link's target is missing, so a check that follows the link would take the name for free.
    // The row expects the link itself to count as an existing entry.
    QTest::newRow("dangling link: it counts as taken")
        << TSpecialFile::DanglingLink << false << skipped;
}

void TestSpecialFiles::neverReplacesWhatIsNotARegularFile()
{
    QFETCH(TSpecialFile, kind);
    QFETCH(bool, force);
    QFETCH(QString, report);

    TSavegameFolder dir;
    const QString save = dir.filePath(QStringLiteral("save.ess"));
    const QString output = dir.filePath(QStringLiteral("out.ess"));
    QVERIFY(wellFormedSavegame().writeTo(save));
    if (!makeSpecialFile(output, kind))
        QSKIP("this entry cannot be made here");
    // Taken before the run, so that a replaced entry shows afterwards as a different kind.
    const QString kindBefore = entryKind(output);

    QStringList arguments{QStringLiteral("fix"), QStringLiteral("--output"), output, save};
    if (force)
        arguments.insert(1, QStringLiteral("--force"));
    const TTandrelRun run = runTandrel(arguments);
    // The prefix in the expected text decides which stream must carry the line.
    const bool error = report.startsWith("tandrel: ");
    // The 9 characters of "tandrel: " are cut off so that the savegame's path can go between the
    // prefix and the message. The output path is filled into the report alone, before the parts
    // are joined, so a percent sign in the savegame's path does no harm.
    const QString line = error ? "tandrel: " + save + ": " + report.mid(9).arg(output)
                               : save + ": " + report.arg(output);
    QCOMPARE(error ? run.errLines() : run.outLines(), QStringList{line});
    QVERIFY(error ? run.out.isEmpty() : run.err.isEmpty());
    // A skipped savegame counts as a failure too: the exit code is 1 with and without --force.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entryKind(output), kindBefore);
    // Neither a temporary file nor a copy under another name may be left behind.
    QCOMPARE(dir.entries(), QStringList({"out.ess", "save.ess"}));
}

void TestSpecialFiles::lostReportIsAnError_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<TStandardOutput>("output");
    QTest::addColumn<QString>("reason");

    // The reasons are the C library's texts for ENOSPC, EBADF and EPIPE in the C locale.
    QTest::newRow("fix, output full")
        << "fix" << TStandardOutput::Full << "No space left on device";
    QTest::newRow("fix, output closed")
        << "fix" << TStandardOutput::Closed << "Bad file descriptor";
    QTest::newRow("fix, reader gone: every savegame is still repaired")
        << "fix" << TStandardOutput::ReaderGone << "Broken pipe";
    QTest::newRow("inspect, output full")
        << "inspect" << TStandardOutput::Full << "No space left on device";
}

void TestSpecialFiles::lostReportIsAnError()
{
    QFETCH(QString, command);
    QFETCH(TStandardOutput, output);
    QFETCH(QString, reason);

    TSavegameFolder dir;
    const QString first = dir.filePath(QStringLiteral("first.ess"));
    const QString second = dir.filePath(QStringLiteral("second.ess"));
    const TSavegameBuilder save = wellFormedSavegame();
    QVERIFY(save.writeTo(first));
    QVERIFY(save.writeTo(second));

    const TTandrelRun run = runWithStandardOutput({command, first, second}, output);
    // The whole error output is compared, so the message must appear once and not again for the
    // second savegame.
    QCOMPARE(run.err, "tandrel: cannot write the report to standard output: " + reason + "\n");
    QCOMPARE(run.exitCode, 1);
    // The copies are written all the same, and the report lost on the way lands in none.
    if (command == QLatin1String("fix")) {
        // A newly opened file gets the lowest free descriptor. With standard output closed that
        // can be number 1, and a report written there would end up inside a copy; comparing the
        // whole content shows it.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("TNR_first.ess"))), patched(save, 0x40));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("TNR_second.ess"))), patched(save, 0x40));
    }
}

void TestSpecialFiles::systemMessagesTakeTheUserLanguage()
{
    // A German locale of the test's own, made where LOCPATH points, and the C library's German
    // messages; the message has a letter outside ASCII, so its character set shows too.
    if (!QFile::exists(QStringLiteral("/usr/share/locale/de/LC_MESSAGES/libc.mo")))
        QSKIP("the C library's German messages (libc-l10n) are not installed");
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    // The slash in the output path makes localedef write a folder there and not add to the
    // system's locale archive, so no privileges are needed.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0)
        QSKIP("no German locale could be made (the locales package is not installed)");

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    QVERIFY(wellFormedSavegame().writeTo(path));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL repeats the name of the folder just made, and LOCPATH is the folder above it, where
    // the C library looks for that name.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("LOCPATH"), locales.path());
    const TTandrelRun run = runWithStandardOutput({QStringLiteral("inspect"), path},
                                                  TStandardOutput::Closed, environment);
    // The error output was decoded as UTF-8, so an "ü" sent in another character set such as
    // Latin-1 would not match.
    QCOMPARE(run.err, QStringLiteral("tandrel: cannot write the report to standard output: "
                                     "Ungültiger Dateideskriptor\n"));
    QCOMPARE(run.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "tst_specialfiles.moc"
