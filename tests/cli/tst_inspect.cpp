// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"

// Qt
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Runs the inspect command of tandrel on savegames built for the purpose and checks its output,
// its errors and its exit status. Each test makes a folder of its own, writes files there with the
// savegame builder or as raw bytes, and hands their names to a run whose result it compares. The
// expected address comes from the builder, so the tests do not repeat the savegame's layout.
// Together they cover the single report line, the order of reports and errors over many files,
// JSON, the locale, and the list and quiet modes.
QByteArray located(const char (&fourBytes)[5])
{
    // The parameter's type admits a literal of exactly four bytes plus its closing NUL, so a wrong
    // count does not compile and zero bytes count as data.
    return wellFormedSavegame(fourBytes).bytes();
}

QString locatedAddress()
{
    // The rows share this one address, so it must not depend on which four bytes the savegame
    // holds.
    return hex(wellFormedSavegame("\x00\x00\x00\x00").address());
}

} // namespace

// Two rules for the exit status run through these tests. A plain or JSON run gives 0 when the byte
// was found in every file and 1 otherwise, whatever the verdicts. A list or quiet run gives 0 as
// soon as one savegame is stuck, even beside a file that cannot be read, and 1 when none is.
class TestInspect : public QObject
{
    Q_OBJECT

private slots:
    void reportsEachKindOfFile_data();
    void reportsEachKindOfFile();
    void reportsEveryFileWhenOneFails();
    void reportAndErrorsKeepTheirOrderInOnePlace_data();
    void reportAndErrorsKeepTheirOrderInOnePlace();
    void manyFilesAreReportedAsEachAlone_data();
    void manyFilesAreReportedAsEachAlone();
    void jsonHasOneObjectPerFile();
    void floatTakesTheLocaleSeparatorOnlyInPlainText();
    void answersWhetherASavegameIsStuck_data();
    void answersWhetherASavegameIsStuck();
    void argumentReachesTheProgramUnitForUnit();
};

void TestInspect::reportsEachKindOfFile_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("exitCode");

    const QString address = locatedAddress();
    // Both places are filled by one call of arg, so a percent sign in the values could not be
    // taken for a place.
    const auto found = [&](const QString &values) {
        return QStringLiteral("Byte found; address %1; %2").arg(address, values);
    };

    // The bytes are stored lowest first, so the last one, 49, is the highest of 49000000. As a
    // float that has the exponent 146 - 127 = 19, and 2^19 is 524288.
    QTest::newRow("stuck byte") << located("\x00\x00\x00\x49")
                                << found("byte 49; four bytes 49000000; float 524288; "
                                         "stuck animation")
                                << 0;
    QTest::newRow("working byte") << located("\x00\x00\x00\x40")
                                  << found("byte 40; four bytes 40000000; float 2; "
                                           "working animation")
                                  << 0;
    // The upper edge of the working range: 48 is still working, while 49 in the first row is
    // stuck. 48000000 is 2^17, or 131072.
    QTest::newRow("highest working byte")
        << located("\x00\x00\x00\x48")
        << found("byte 48; four bytes 48000000; float 131072; working animation") << 0;
    // The lower edge: 3F lies one below the 40 that counts as working, and gets no verdict either
    // way.
    QTest::newRow("byte below the hints") << located("\x00\x00\x80\x3F")
                                          << found("byte 3F; four bytes 3F800000; float 1; "
                                                   "unknown")
                                          << 0;
    // The verdict follows the byte, not the float: 7F is above 48, so the animation is stuck
    // although the four bytes are no number.
    QTest::newRow("four bytes of a NaN") << located("\x00\x00\xC0\x7F")
                                         << found("byte 7F; four bytes 7FC00000; float NAN; "
                                                  "stuck animation")
                                         << 0;
    // The highest value a byte can have is still stuck, so that range has no upper gap at this
    // end.
    QTest::newRow("four bytes of an infinity")
        << located("\x00\x00\x80\xFF")
        << found("byte FF; four bytes FF800000; float INF; stuck animation") << 0;
    // The first stored byte is the lowest, so the four bytes are 1, shown without leading zeros.
    // As a float that is the smallest value above zero, which the display rounds to 0.
    QTest::newRow("float below the threshold")
        << located("\x01\x00\x00\x00") << found("byte 0; four bytes 1; float 0; unknown") << 0;

    QByteArray wrongSignature = located("\x00\x00\x00\x49");
    // Index 11 is the twelfth byte, the last of the signature, so a check that stopped one byte
    // early would let this file pass.
    wrongSignature[11] = 'X';
    QTest::newRow("no signature") << wrongSignature << QStringLiteral("Not a savegame") << 1;
    // Eleven bytes, one short of the signature: the type cannot be read at all, which has a
    // message different from a wrong type.
    QTest::newRow("short file") << QByteArray("TES4SAVEGAM")
                                << QStringLiteral("Could not read filetype") << 1;
    // The signature is right and there is enough data to search, so this gets past the type check
    // and fails only at the search.
    TSavegameBuilder noMarker;
    noMarker.signature().filler(200);
    QTest::newRow("no marker") << noMarker.bytes() << QStringLiteral("Data not found") << 1;

    // The walk ends past the end: the displays show 0 for a byte the savegame does not hold.
    const TSavegameBuilder cut = savegameCutBehindMarker();
    // The address lies past the end, yet the exit status is 0: the byte's place was found, and the
    // verdict tells that the savegame does not reach it.
    QTest::newRow("cut short behind the marker")
        << cut.bytes()
        << QStringLiteral("Byte found; address %1; byte 0; four bytes 0; float 0; cut short")
               .arg(hex(cut.namesEnd() + 39))
        << 0;
    TSavegameBuilder atTheEnd = wellFormedSavegame("\x00\x00\x00\x49", 0);
    // The end falls right at the address, the closest cut that still loses the byte. The four
    // bytes shown are not zero here, but hexadecimal 22 is as a float far too small for the
    // display, hence float 0.
    atTheEnd.cutAt(atTheEnd.address());
    QTest::newRow("cut just before the byte: the four bytes end before it")
        << atTheEnd.bytes()
        << QStringLiteral("Byte found; address %1; byte 0; four bytes 22; float 0; cut short")
               .arg(hex(atTheEnd.address()))
        << 0;
}

void TestInspect::reportsEachKindOfFile()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, report);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("save.ess"));
    QFile file(path);
    // The image is written as raw bytes, since some rows hold data altered after the builder was
    // done.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(image), image.size());
    // Closing flushes the buffer; without it the program could find the file still empty.
    file.close();

    const TTandrelRun run = runTandrel({QStringLiteral("inspect"), path});
    // Comparing the whole list also proves that there is no second line.
    QCOMPARE(run.outLines(), QStringList{path + QStringLiteral(": ") + report});
    QCOMPARE(run.exitCode, exitCode);
    // This holds for the rows with status 1 too: a file that was read but is no savegame is a
    // finding for the report, not an error.
    QVERIFY(run.err.isEmpty());
}

// The two files that fail stand between two good ones, so the report on the last shows that the
// run went on past both.
void TestInspect::reportsEveryFileWhenOneFails()
{
    TSavegameFolder dir;
    const QString first = dir.filePath(QStringLiteral("first.ess"));
    const QString missing = dir.filePath(QStringLiteral("missing.ess"));
    const QString folder = dir.filePath(QStringLiteral("folder.ess"));
    const QString last = dir.filePath(QStringLiteral("last.ess"));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(first));
    // The folder is named like a savegame, so its name cannot give it away and the program has to
    // look at what it is.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ess")));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x40").writeTo(last));

    // The reports go to standard output, the files that cannot be read to standard error.
    const TTandrelRun run = runTandrel({QStringLiteral("inspect"), first, missing, folder, last});
    const QStringList lines = run.outLines();
    // The count must hold before the lines are indexed; an index past the end of the list is not
    // allowed.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(first + QStringLiteral(": Byte found;")));
    QVERIFY(lines[1].startsWith(last + QStringLiteral(": Byte found;")));
    const QStringList errors = run.errLines();
    QCOMPARE(errors.size(), 2);
    // Each names the file once, after the program's name.
    QCOMPARE(errors[0], QStringLiteral("tandrel: ") + missing +
                            ": cannot open: " + TestPlatform::missingFileMessage());
    QCOMPARE(errors[1], QStringLiteral("tandrel: ") + folder +
                            QStringLiteral(": a folder, not a savegame file"));
    QCOMPARE(run.exitCode, 1);

    // The same good files without the failing ones give 0, so the 1 above came from the failures.
    const TTandrelRun allFound = runTandrel({QStringLiteral("inspect"), first, last});
    QCOMPARE(allFound.outLines().size(), 2);
    QCOMPARE(allFound.exitCode, 0);
}

void TestInspect::reportAndErrorsKeepTheirOrderInOnePlace_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("copies");

    // Enough copies of the first savegame that their report lines fill more than one batch.
    QTest::newRow("inspect, a few lines") << "inspect" << 2;
    // Each name takes 10 characters with its space, so 1500 copies make about 15000, well within
    // the limit of a Windows command line.
    QTest::newRow("inspect, several batches") << "inspect" << 1500;
    QTest::newRow("fix --dry-run, a few lines") << "fix" << 2;
}

// With both streams in one pipe the order of arrival is visible. Report lines collected in a batch
// must be out before an error is written, or the error would overtake them.
void TestInspect::reportAndErrorsKeepTheirOrderInOnePlace()
{
    QFETCH(QString, command);
    QFETCH(int, copies);

    // Names in the folder the run starts in, so that a command line of many stays short (a
    // Windows command line holds 32767 characters at most).
    TSavegameFolder dir;
    const QString first = QStringLiteral("first.ess");
    const QString missing = QStringLiteral("missing.ess");
    const QString last = QStringLiteral("last.ess");
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(dir.filePath(first)));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x49").writeTo(dir.filePath(last)));

    QStringList arguments{command};
    if (command == QLatin1String("fix"))
        arguments << QStringLiteral("--dry-run");
    for (int i = 0; i < copies; ++i)
        arguments << first;
    // The missing file comes twice: once after the long row of reports and once after a single
    // one, so that a batch holding just one line must be written out too.
    arguments << missing << last << missing;
    const TTandrelRun run = runTandrelIntoOnePipe(arguments, dir.path());

    const QStringList lines = run.outLines();
    // With 2 copies there are 5 lines: reports at 0 and 1, an error at 2, the report on the last
    // savegame at 3 and an error at 4.
    QCOMPARE(lines.size(), copies + 3);
    for (int i = 0; i < copies; ++i)
        QVERIFY2(lines[i].startsWith(first + QStringLiteral(": ")), qPrintable(lines[i]));
    // Only the start is compared; the rest of the message is the system's and does not matter for
    // the order.
    const QString error = QStringLiteral("tandrel: ") + missing + QStringLiteral(": cannot open");
    QVERIFY2(lines[copies].startsWith(error), qPrintable(lines[copies]));
    QVERIFY2(lines[copies + 1].startsWith(last + QStringLiteral(": ")),
             qPrintable(lines[copies + 1]));
    QVERIFY2(lines[copies + 2].startsWith(error), qPrintable(lines[copies + 2]));
    QCOMPARE(run.exitCode, 1);
}

void TestInspect::jsonHasOneObjectPerFile()
{
    TSavegameFolder dir;
    const QString stuck = dir.filePath(QStringLiteral("stuck.ess"));
    const QString zero = dir.filePath(QStringLiteral("zero.ess"));
    const QString missing = dir.filePath(QStringLiteral("missing.ess"));
    const TSavegameBuilder stuckSave = wellFormedSavegame("\x00\x00\x00\x49");
    QVERIFY(stuckSave.writeTo(stuck));
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x00").writeTo(zero));

    const TTandrelRun run =
        runTandrel({QStringLiteral("inspect"), QStringLiteral("--json"), stuck, zero, missing});
    const QStringList lines = run.outLines();
    // The file that cannot be read has its object too, so line and argument can be matched by
    // position.
    QCOMPARE(lines.size(), 3);
    QList<QJsonObject> objects;
    for (const QString &line : lines) {
        QJsonParseError error;
        // Each line is parsed on its own, so an object spread over several lines or an array
        // around them would fail.
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        objects.append(document.object());
    }

    const QJsonObject stuckObject{{"file", stuck},
                                  {"status", "Byte found"},
                                  {"address", int(stuckSave.address())},
                                  {"byte", 0x49},
                                  {"four_bytes", "49000000"},
                                  {"float", "524288"},
                                  {"verdict", "stuck animation"}};
    // Comparing whole objects also catches a member that should not be there. Address and byte are
    // numbers, while the four bytes and the float are strings.
    QCOMPARE(objects[0], stuckObject);
    // JSON pads the four bytes to eight digits, where the plain report drops leading zeros.
    QCOMPARE(objects[1].value("four_bytes"), QJsonValue("00000000"));
    QCOMPARE(objects[1].value("byte"), QJsonValue(0));
    QCOMPARE(objects[1].value("verdict"), QJsonValue("unknown"));
    // The status is one of the program's own texts; the error's words are the reason.
    const QJsonObject missingObject{
        {"file", missing},
        {"status", "Read failed"},
        {"reason", "cannot open: " + TestPlatform::missingFileMessage()}};
    // There is no address, byte or verdict, since nothing was read.
    QCOMPARE(objects[2], missingObject);
    // JSON output does not replace the error line: it goes to standard error as in a plain run.
    QCOMPARE(run.err, QStringLiteral("tandrel: ") + missing +
                          ": cannot open: " + TestPlatform::missingFileMessage() + "\n");
    QCOMPARE(run.exitCode, 1);
}

void TestInspect::floatTakesTheLocaleSeparatorOnlyInPlainText()
{
    TSavegameFolder dir;
    const QString path = dir.filePath(QStringLiteral("half.ess"));
    // 3F000000 is 0.5, a value with a fraction; a whole number would show no separator at all.
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x3F").writeTo(path));
    SKIP_UNLESS_POSIX("the locale is LC_ALL's, which a Windows program does not read");
    const QString german = QStringLiteral("de_DE.UTF-8");

    const TTandrelRun plain = runTandrel({QStringLiteral("inspect"), path}, QString(), german);
    // The semicolon belongs to the search, so a value with more digits behind the 5 would not
    // match.
    QVERIFY2(plain.out.contains(QLatin1String("; float 0,5;")), qPrintable(plain.out));

    const TTandrelRun json =
        runTandrel({QStringLiteral("inspect"), QStringLiteral("--json"), path}, QString(), german);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // JSON keeps the point whatever the locale, so a program reading it gets one form everywhere.
    QCOMPARE(object.value("float"), QJsonValue("0.5"));
}

void TestInspect::manyFilesAreReportedAsEachAlone_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("report") << QStringList();
    QTest::newRow("json") << QStringList{"--json"};
    QTest::newRow("list") << QStringList{"-l"};
    QTest::newRow("quiet") << QStringList{"-q"};
}

// Enough savegames that they are read side by side: the run reports each, and each error, as a
// run on that file alone would, in the files' order, and a quiet one says nothing past the
// first stuck savegame.
void TestInspect::manyFilesAreReportedAsEachAlone()
{
    QFETCH(QStringList, options);

    TSavegameFolder dir;
    // The stuck savegame comes last, so a quiet run has to pass four others, one of them an error,
    // before it may stop.
    const QStringList kinds{"working.ess", "cut.ess", "notes.ess", "missing.ess", "stuck.ess"};
    QVERIFY(dir.write("working.ess", wellFormedSavegame("\x00\x00\x00\x48")));
    QVERIFY(savegameCutBehindMarker().writeTo(dir.filePath("cut.ess")));
    QVERIFY(writeFile(dir.filePath("notes.ess"), "not a savegame"));
    QVERIFY(dir.writeStuck("stuck.ess"));
    // These single runs supply the expected text. They start in the folder and use bare names, so
    // that a name can later be swapped in the output.
    QList<TTandrelRun> alone;
    for (const QString &kind : kinds)
        alone.append(runTandrel(QStringList{"inspect"} + options + QStringList{kind}, dir.path()));

    QStringList names;
    QString out;
    QString err;
    bool stopped = false;
    // With 600 names and five kinds each kind comes 120 times. The index is padded to three
    // digits: save 000.ess is a working savegame and save 004.ess the first stuck one.
    for (int i = 0; i < 600; ++i) {
        const QString name = QStringLiteral("save %1.ess").arg(i, 3, 10, QLatin1Char('0'));
        const QString &kind = kinds[i % kinds.size()];
        // The missing kind gets a name but no file, so the run fails on it just as the single run
        // did.
        if (kind != QLatin1String("missing.ess"))
            QVERIFY(QFile::copy(dir.filePath(kind), dir.filePath(name)));
        names << name;
        // The remaining files are still made and named, since the run must be given them all and
        // yet say nothing about them.
        if (stopped)
            continue;
        const TTandrelRun &run = alone[i % kinds.size()];
        out += QString::fromUtf8(run.rawOut).replace(kind, name);
        // The error text is copied first because replace changes the string it is called on, and
        // the single run is used again five files later.
        err += QString(run.err).replace(kind, name);
        // In a quiet run only the stuck savegame gives 0. The expected text therefore ends at
        // index 4 and holds a single error, the one for save 003.ess.
        stopped = options == QStringList{"-q"} && run.exitCode == 0;
    }
    const TTandrelRun run = runTandrel(QStringList{"inspect"} + options + names, dir.path());
    QCOMPARE(QString::fromUtf8(run.rawOut), out);
    QCOMPARE(run.err, err);
    // Report and JSON runs give 1 because of the missing files and those that are no savegames;
    // list and quiet runs give 0 because stuck ones are among the files.
    QCOMPARE(run.exitCode, options.isEmpty() || options == QStringList{"--json"} ? 1 : 0);
}

void TestInspect::answersWhetherASavegameIsStuck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("exitCode");

    const QByteArray none;
    // The names come out in the order of the arguments, one per line and without a verdict, ready
    // for another program.
    QTest::newRow("list") << QStringList{"-l", "stuck.ess", "working.ess", "also stuck.ess"}
                          << QByteArray("stuck.ess\nalso stuck.ess\n") << 0;
    // A savegame that is cut short is not listed, although plain inspect counts it as found.
    QTest::newRow("list, none stuck")
        << QStringList{"--list", "working.ess", "cut.ess", "notes.ess"} << none << 1;
    // The length is given because the text holds NUL bytes, at the first of which the array would
    // otherwise end: 9 + 1 + 14 + 1 = 25.
    QTest::newRow("list ended by NUL") << QStringList{"-l", "--null", "stuck.ess", "also stuck.ess"}
                                       << QByteArray("stuck.ess\0also stuck.ess\0", 25) << 0;
    // One stuck savegame is enough for 0; the error shows on standard error and not in the status.
    QTest::newRow("list past a file that cannot be read")
        << QStringList{"-l", "missing.ess", "stuck.ess"} << QByteArray("stuck.ess\n") << 0;
    QTest::newRow("quiet") << QStringList{"-q", "working.ess", "stuck.ess"} << none << 0;
    QTest::newRow("quiet, none stuck")
        << QStringList{"--quiet", "working.ess", "notes.ess"} << none << 1;
    // The error is still printed in quiet mode, which silences the report only.
    QTest::newRow("quiet, a file that cannot be read")
        << QStringList{"-q", "missing.ess", "working.ess"} << none << 1;
    // Plain inspect keeps its statuses: located is success, whatever the verdict.
    QTest::newRow("plain, working") << QStringList{"working.ess"} << QByteArray() << 0;
}

void TestInspect::answersWhetherASavegameIsStuck()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(int, exitCode);

    TSavegameFolder dir;
    QVERIFY(dir.writeStuck("stuck.ess"));
    // 7F is stuck and 48 below is the highest working byte, so both sides of the verdict are
    // present.
    QVERIFY(dir.write("also stuck.ess", wellFormedSavegame("\x00\x00\x00\x7F")));
    QVERIFY(dir.write("working.ess", wellFormedSavegame("\x00\x00\x00\x48")));
    QVERIFY(savegameCutBehindMarker().writeTo(dir.filePath("cut.ess")));
    QVERIFY(writeFile(dir.filePath("notes.ess"), "not a savegame"));

    const TTandrelRun run = runTandrel(QStringList{"inspect"} + arguments, dir.path());
    // The plain row, the one with a single argument, is judged by its errors and status alone; its
    // empty output column is not compared.
    if (arguments.size() > 1)
        QCOMPARE(run.rawOut, out);
    QCOMPARE(run.err,
             arguments.contains("missing.ess")
                 ? "tandrel: missing.ess: cannot open: " + TestPlatform::missingFileMessage() + '\n'
                 : QString());
    QCOMPARE(run.exitCode, exitCode);
}

// A Windows name may hold a surrogate without its pair: the wide command line brings it to the
// program unchanged, which the report then shows by its number.
void TestInspect::argumentReachesTheProgramUnitForUnit()
{
    if (TestPlatform::isPosix)
        QSKIP("Windows only: POSIX arguments are bytes, which hold no surrogate");
    TSavegameFolder dir;
    // DC80 is the second half of a pair and follows a space, so it has no partner. No file of this
    // name is made: the error message is enough to show which name arrived.
    const QString name = QStringLiteral("lone ") + QChar(0xDC80) + QStringLiteral(".ess");
    const TTandrelRun run = runTandrel({QStringLiteral("inspect"), name}, dir.path());
    QCOMPARE(run.exitCode, 1);
    // The number DC80 proves that the unit came through; a conversion on the way would have put
    // another character in its place.
    QCOMPARE(run.err, QStringLiteral("tandrel: lone \\uDC80.ess: cannot open: ") +
                          TestPlatform::missingFileMessage() + "\n");
}

QTEST_GUILESS_MAIN(TestInspect)
#include "tst_inspect.moc"
