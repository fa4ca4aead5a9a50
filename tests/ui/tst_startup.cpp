// SPDX-License-Identifier: MIT
#include "tandrel/version.h"
#include "tests/fixtures/testplatform.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// Runs the built TNR as a child process that has no display to reach, and checks its exit code and
// the exact text it prints. Each test hands its arguments to runWithoutDisplay, which prepares the
// environment, waits for the program and returns the outcome as a TRun. The exit code stays -1
// when the program did not start, crashed or ran out of time, so the tests compare it before they
// look at the output. The test program itself runs without a GUI application and needs no display
// either.
struct TRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built TNR where no display can be found: no X or Wayland display and no platform
// named unless one is given, so only what the program does before it looks for one can succeed.
TRun runWithoutDisplay(const QStringList &arguments, const QString &platform = {})
{
    // The child gets exactly this environment, so it starts from the system's own to keep the
    // variables that have nothing to do with displays.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        environment.remove(QLatin1String(name));
    // Set after the loop above, which would otherwise remove it again. An empty platform leaves
    // the variable unset.
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Nor a Wayland socket at its default place.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/nonexistent"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TNR_EXECUTABLE), arguments);
    TRun run;
    // Waits up to 60 seconds. On a timeout the early return destroys the QProcess, which kills the
    // child that is still running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void versionAndHelpNeedNoDisplay();
    void withoutADisplayOneLineAndExitOne_data();
    void withoutADisplayOneLineAndExitOne();
    void aMissingPlatformPluginIsNamed_data();
    void aMissingPlatformPluginIsNamed();
};

void TestStartup::versionAndHelpNeedNoDisplay()
{
    const TRun version = runWithoutDisplay({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("TNR " TANDREL_VERSION "\n" TANDREL_VERSION_NOTICE));
    QCOMPARE(version.err, QByteArray());

    // The extra file name shows that --help in first place is enough: the program prints its usage
    // and exits with 0 whatever follows.
    const TRun help = runWithoutDisplay({QStringLiteral("--help"), QStringLiteral("x.ess")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith("Usage: TNR [SAVEGAME]\n"), help.out.constData());
    QVERIFY(help.out.contains("--version"));
    QCOMPARE(help.err, QByteArray());
}

void TestStartup::withoutADisplayOneLineAndExitOne_data()
{
    // Each row has to get past the handling of --version and --help, or the program would exit
    // with 0 before it looks for a display.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList();
    QTest::newRow("a savegame") << QStringList{QStringLiteral(TNR_SAMPLE)};
    QTest::newRow("an option it does not know is a savegame")
        << QStringList{QStringLiteral("--helps")};
    QTest::newRow("the options count only first")
        << QStringList{QStringLiteral("x.ess"), QStringLiteral("--version")};
}

void TestStartup::withoutADisplayOneLineAndExitOne()
{
    SKIP_UNLESS_POSIX("no display: a Windows program always has its desktop");
    QFETCH(QStringList, arguments);

    const TRun run = runWithoutDisplay(arguments);
    QCOMPARE(run.exitCode, 1);
    // The whole error output is compared, so a further warning from Qt ahead of this line would
    // fail the test as well.
    QCOMPARE(run.err, QByteArray("no display to show the window on; for a terminal use tandrel\n"));
    QCOMPARE(run.out, QByteArray());
}

void TestStartup::aMissingPlatformPluginIsNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    // The platform column is empty where the arguments carry the name, so QT_QPA_PLATFORM stays
    // unset and only Qt's -platform option can supply "foo".
    QTest::newRow("named on the command line")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("foo")} << QString();
    QTest::newRow("named in QT_QPA_PLATFORM") << QStringList() << QStringLiteral("foo");
    QTest::newRow("with a savegame")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("foo"),
                       QStringLiteral(TNR_SAMPLE)}
        << QString();
}

void TestStartup::aMissingPlatformPluginIsNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);

    const TRun run = runWithoutDisplay(arguments, platform);
    QCOMPARE(run.exitCode, 1);
    // One line that names the plugin and those that are installed, the offscreen one among them.
    const QByteArray start = "no Qt platform plugin \"foo\" is installed to show the window with "
                             "(installed: ";
    QVERIFY2(run.err.startsWith(start), run.err.constData());
    QVERIFY2(run.err.endsWith("); for a terminal use tandrel\n"), run.err.constData());
    // Together with the ending checked above, a single newline means that the message is one line
    // with nothing after it.
    QCOMPARE(run.err.count('\n'), 1);
    QList<QByteArray> installed;
    // From "minimal, offscreen); for a terminal..." the split at the bracket keeps "minimal,
    // offscreen", and the split at the comma gives "minimal" and " offscreen". Trimming removes
    // the space that would make the lookup below miss.
    for (const QByteArray &name : run.err.mid(start.size()).split(')').first().split(','))
        installed << name.trimmed();
    QVERIFY2(installed.contains("offscreen"), run.err.constData());
    QCOMPARE(run.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
