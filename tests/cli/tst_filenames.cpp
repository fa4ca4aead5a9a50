// SPDX-License-Identifier: MIT
#include "tests/cli/savegamefolder.h"
#include "tests/cli/tandrelrun.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testplatform.h"

// Qt
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
// C++
#include <algorithm>
// POSIX
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Files named by their bytes, which need not be valid UTF-8.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return close(fd) == 0 && written;
}

QByteArray readRaw(const QByteArray &path)
{
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t count; fd >= 0 && (count = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, count);
    if (fd >= 0)
        close(fd);
    return bytes;
}

QList<QByteArray> rawEntries(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = opendir(folder.constData())) {
        while (const dirent *entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Names as the system has them: the command line opens and names exactly the bytes it was
// given, and shows them so that one name stays one line and nothing reaches a terminal raw.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void opensAndNamesTheBytesGiven_data();
    void opensAndNamesTheBytesGiven();
    void repairsTheBytesGiven_data();
    void repairsTheBytesGiven();
    void namesAFileThatCannotBeReadWhole_data();
    void namesAFileThatCannotBeReadWhole();
};

void TestFileNames::opensAndNamesTheBytesGiven_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");     // in a text report
    QTest::addColumn<QString>("jsonShown"); // the "file" of a JSON report
    QTest::addColumn<bool>("text");         // valid UTF-8: "file" is exact, no "file_base64"

    QTest::newRow("a byte that is no UTF-8") << QByteArray("\xff.ess") << "\\xFF.ess"
                                             << "\\xFF.ess" << false;
    // Reads back differently from the name above, in the text report and in JSON.
    QTest::newRow("a backslash before hex digits") << QByteArray("\\xFF.ess") << "\\\\xFF.ess"
                                                   << "\\xFF.ess" << true;
    QTest::newRow("a cut UTF-8 sequence") << QByteArray("a\xc3.ess") << "a\\xC3.ess"
                                          << "a\\xC3.ess" << false;
    QTest::newRow("valid UTF-8") << QByteArray("\xc3\xa9t\xc3\xa9.ess")
                                 << QString::fromUtf8("été.ess") << QString::fromUtf8("été.ess")
                                 << true;
    QTest::newRow("a line end") << QByteArray("new\nline.ess") << "new\\x0Aline.ess"
                                << "new\nline.ess" << true;
    QTest::newRow("an escape sequence") << QByteArray("red\x1b[31m.ess") << "red\\x1B[31m.ess"
                                        << "red\x1b[31m.ess" << true;
    QTest::newRow("a carriage return") << QByteArray("back\r.ess") << "back\\x0D.ess"
                                       << "back\r.ess" << true;
    // U+009B is CSI, the one-character escape sequence start of terminals that read C1 codes.
    QTest::newRow("a C1 control sequence start")
        << QByteArray("red\xc2\x9b") + "31m.ess"
        << "red\\u009B31m.ess" << QString::fromUtf8(QByteArray("red\xc2\x9b") + "31m.ess") << true;
    QTest::newRow("a DEL") << QByteArray("del\x7f.ess") << "del\\x7F.ess"
                           << "del\x7f.ess" << true;
    // An overlong slash: read as a slash, it would name b.ess in a folder a.
    QTest::newRow("an overlong UTF-8 form") << QByteArray("a\xe0\x80\xaf") + "b.ess"
                                            << "a\\xE0\\x80\\xAFb.ess"
                                            << "a\\xE0\\x80\\xAFb.ess" << false;
}

void TestFileNames::opensAndNamesTheBytesGiven()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, jsonShown);
    QFETCH(bool, text);

    TSavegameFolder dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QString shownFolder = dir.path() + '/';
    QVERIFY(writeRaw(folder + name, wellFormedSavegame("\x00\x00\x00\x40").bytes()));

    const TTandrelRun run = runTandrelWithRawArguments({"inspect", folder + name});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(shownFolder + shown + ": Byte found; "), qPrintable(lines[0]));

    const TTandrelRun json = runTandrelWithRawArguments({"inspect", "--json", folder + name});
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("file").toString(), shownFolder + jsonShown);
    QCOMPARE(object.value("status").toString(), "Byte found");
    // Where "file" cannot hold the name exactly, its bytes come in base64.
    QCOMPARE(object.contains("file_base64"), !text);
    if (!text)
        QCOMPARE(QByteArray::fromBase64(object.value("file_base64").toString().toLatin1()),
                 folder + name);

    // A list of the stuck ones shows the name as the report does, or with -0 as its bytes.
    const QByteArray stuck = folder + "stuck-" + name;
    QVERIFY(writeRaw(stuck, wellFormedSavegame("\x00\x00\x00\x49").bytes()));
    const TTandrelRun list = runTandrelWithRawArguments({"inspect", "-l", folder + name, stuck});
    QCOMPARE(list.out, shownFolder + "stuck-" + shown + '\n');
    const TTandrelRun nulls =
        runTandrelWithRawArguments({"inspect", "-l0", stuck, folder + name, stuck});
    QCOMPARE(nulls.rawOut, stuck + '\0' + stuck + '\0');

    // A file that is not there is named once, the same way, on standard error.
    const QByteArray missing = folder + "missing-" + name;
    const TTandrelRun absent = runTandrelWithRawArguments({"fix", missing});
    QCOMPARE(absent.exitCode, 1);
    QCOMPARE(absent.err, "tandrel: " + shownFolder + "missing-" + shown +
                             ": cannot open: " + TestPlatform::missingFileMessage() + "\n");
}

void TestFileNames::repairsTheBytesGiven_data()
{
    QTest::addColumn<QList<QByteArray>>("options");
    QTest::addColumn<QByteArray>("written"); // the name of the repaired file
    QTest::addColumn<QString>("shown");

    QTest::newRow("the proposed copy")
        << QList<QByteArray>() << QByteArray("TNR_\xff.ess") << "TNR_\\xFF.ess";
    QTest::newRow("a given output") << QList<QByteArray>{"--output", "OUT\xfe.ess"}
                                    << QByteArray("OUT\xfe.ess") << "OUT\\xFE.ess";
    QTest::newRow("in place") << QList<QByteArray>{"--in-place"} << QByteArray("\xff.ess")
                              << "\\xFF.ess";
}

void TestFileNames::repairsTheBytesGiven()
{
    QFETCH(QList<QByteArray>, options);
    QFETCH(QByteArray, written);
    QFETCH(QString, shown);

    TSavegameFolder dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const TSavegameBuilder save = wellFormedSavegame();
    QVERIFY(writeRaw(folder + "\xff.ess", save.bytes()));
    // The names that a lossy decoding would reach instead.
    QVERIFY(writeRaw(folder + "\xef\xbf\xbd.ess", "another file"));
    QVERIFY(writeRaw(folder + "TNR_\xef\xbf\xbd.ess", "another copy"));

    // A name given with --output is taken relative to the folder in the arguments below.
    for (QByteArray &option : options)
        if (option.startsWith("OUT"))
            option = folder + option;
    const TTandrelRun run = runTandrelWithRawArguments(QList<QByteArray>{"fix"} + options +
                                                       QList<QByteArray>{folder + "\xff.ess"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(dir.path() + "/\\xFF.ess: Write success; saved as " + dir.path() +
                                 '/' + shown + ';'),
             qPrintable(lines[0]));
    QCOMPARE(readRaw(folder + written), patched(save, 0x40));
    QCOMPARE(readRaw(folder + "\xef\xbf\xbd.ess"), QByteArray("another file"));
    QCOMPARE(readRaw(folder + "TNR_\xef\xbf\xbd.ess"), QByteArray("another copy"));
    QList<QByteArray> expected{"\xff.ess", "\xef\xbf\xbd.ess", "TNR_\xef\xbf\xbd.ess"};
    if (!expected.contains(written))
        expected << written;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rawEntries(folder), expected);
}

Q_DECLARE_METATYPE(TSpecialFile)

void TestFileNames::namesAFileThatCannotBeReadWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // a TSpecialFile, or -1 for nothing there
    QTest::addColumn<QString>("problem");

    // Names that are words of the error's own text leave it whole.
    const int folder = int(TSpecialFile::Folder);
    const int missing = -1;
    const QString notFound = QStringLiteral("cannot open: No such file or directory");
    QTest::newRow("a folder named not") << "not" << folder << "a folder, not a savegame file";
    QTest::newRow("a folder named a") << "a" << folder << "a folder, not a savegame file";
    QTest::newRow("a folder named is") << "is" << folder << "a folder, not a savegame file";
    QTest::newRow("a named pipe named e")
        << "e" << int(TSpecialFile::NamedPipe) << "a named pipe, not a savegame file";
    QTest::newRow("no name at all") << "" << missing << notFound;
    QTest::newRow("a name that is a word of the text") << "open" << missing << notFound;
    QTest::newRow("a name with blanks") << "cannot open" << missing << notFound;
}

void TestFileNames::namesAFileThatCannotBeReadWhole()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, problem);

    TSavegameFolder dir;
    if (kind >= 0)
        QVERIFY(makeSpecialFile(dir.filePath(name), TSpecialFile(kind)));

    for (const char *command : {"inspect", "fix"}) {
        const TTandrelRun run = runTandrel({QLatin1String(command), name}, dir.path());
        QCOMPARE(run.err, "tandrel: " + name + ": " + problem + '\n');
        QCOMPARE(run.exitCode, 1);
    }
    const TTandrelRun json = runTandrel({"inspect", "--json", name}, dir.path());
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object, QJsonObject({{"file", name}, {"status", "Read failed"}, {"reason", problem}}));
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
