// SPDX-License-Identifier: MIT
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/formatsettings.h"
#include "ui/quelsa.h"

// Qt
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The command line and the window share the locator and the display texts: for the same
// savegame, tandrel inspect reports what the window's status line and displays show.
class TestWindowAgreement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inspectShowsWhatTheWindowShows_data();
    void inspectShowsWhatTheWindowShows();
};

void TestWindowAgreement::initTestCase()
{
    // tandrel runs in the C locale; the window here uses the same separator.
    formatSettings() = TFormatSettings::fromLocale(QLocale::c());
}

void TestWindowAgreement::inspectShowsWhatTheWindowShows_data()
{
    QTest::addColumn<QByteArray>("image");

    QTest::newRow("stuck byte") << wellFormedSavegame("\x00\x00\x00\x49").bytes();
    QTest::newRow("working byte") << wellFormedSavegame("\x00\x00\x00\x40").bytes();
    QTest::newRow("float with twelve digits") << wellFormedSavegame("\xCD\xCC\xCC\x3D").bytes();
    QTest::newRow("negative tiny float") << wellFormedSavegame("\x3D\x65\xA9\xAB").bytes();
    QTest::newRow("infinity") << wellFormedSavegame("\x00\x00\x80\x7F").bytes();
    QTest::newRow("below the snap threshold") << wellFormedSavegame("\x01\x00\x00\x00").bytes();
    QTest::newRow("cut behind the marker") << savegameCutBehindMarker().bytes();
    QTest::newRow("no marker") << TSavegameBuilder().signature().filler(60).bytes();
    QTest::newRow("too short") << QByteArray("TES4SAVE");
}

void TestWindowAgreement::inspectShowsWhatTheWindowShows()
{
    QFETCH(QByteArray, image);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    QVERIFY(writeFile(path, image));

    const TTandrelRun run = runTandrel({QStringLiteral("inspect"), path});
    QCOMPARE(run.outLines().size(), 1);

    // The failing loads show their box; it is closed the moment it comes up.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(10);
    TMain window({QStringLiteral("TNR"), path});
    closer.stop();

    const auto shown = [&window](const char *name) {
        return window.findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    QString expected = path + QStringLiteral(": ") + shown("ebStatus");
    if (shown("ebStatus") == QLatin1String("Byte found"))
        expected +=
            QStringLiteral("; address %1; byte %2; four bytes %3; float %4")
                .arg(shown("heAddress"), shown("heByte"), shown("he4Bytes"), shown("feBytes"));
    QVERIFY2(run.outLines().constFirst().startsWith(expected),
             qPrintable(run.outLines().constFirst() + QStringLiteral(" / ") + expected));
}

QTEST_MAIN(TestWindowAgreement)
#include "tst_windowagreement.moc"
