// SPDX-License-Identifier: MIT
#include "cli/commandparser.h"
#include "cli/exitcode.h"
#include "tests/cli/capturedstream.h"

// Qt
#include <QTest>

namespace {

// Stands in the status column for an empty result of parse(), which means that the command may go
// on; it must differ from the exit codes.
constexpr int GoesOn = -1;

// A command of its own, so that the parser is seen apart from the options of fix and inspect.
void addTryOptions(TCommandParser &parser)
{
    // Two options are plain switches and two take a value, one of these with a short name too, so
    // the rows can try both kinds.
    parser.addOptions({
        QCommandLineOption(QStringLiteral("force"), QStringLiteral("Replaces.")),
        QCommandLineOption(QStringLiteral("json"), QStringLiteral("Reports in JSON.")),
        QCommandLineOption({QStringLiteral("p"), QStringLiteral("preset")},
                           QStringLiteral("The byte."), QStringLiteral("BYTE")),
        QCommandLineOption(QStringLiteral("output"), QStringLiteral("The copy."),
                           QStringLiteral("PATH")),
    });
}

// The whole of standard error for a refusal: the message on one line, then the pointer to the help
// of try.
QString usageError(const QString &message)
{
    return "tandrel: " + message + "\nTry 'tandrel try --help'.\n";
}

} // namespace

// Calls TCommandParser directly instead of starting the program, with temporary files in place of
// standard output and standard error. A row gives the arguments and what should come back: a
// status, the files, the start of the output and the exact error text.
class TestCommandParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesOrSaysWhy_data();
    void parsesOrSaysWhy();
};

// An empty outStart means that nothing at all may be written to standard output.
void TestCommandParser::parsesOrSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("err");

    const QString unknown = QStringLiteral("Unknown option '%1'");
    // Files may stand on both sides of an option, and they keep their order.
    QTest::newRow("files") << QStringList{"a.ess", "--force", "b.ess"} << GoesOn
                           << QStringList{"a.ess", "b.ess"} << QString() << QString();
    QTest::newRow("a dashed name after a double dash")
        << QStringList{"--", "-x.ess"} << GoesOn << QStringList{"-x.ess"} << QString() << QString();
    // The word after --output belongs to it, whatever it looks like, so only a.ess is left as a
    // file.
    QTest::newRow("a value that looks like an option")
        << QStringList{"--output", "-x.ess", "a.ess"} << GoesOn << QStringList{"a.ess"} << QString()
        << QString();
    QTest::newRow("no file") << QStringList{"--force"} << int(ExitUsageError) << QStringList()
                             << QString() << usageError("try needs at least one FILE.");
    QTest::newRow("near a long option")
        << QStringList{"--frce", "a.ess"} << int(ExitUsageError) << QStringList() << QString()
        << usageError(unknown.arg("--frce") + "; did you mean --force?");
    // The suggestion goes by the name before the equals sign, and the message leaves out "=40".
    QTest::newRow("near a long option, with its value")
        << QStringList{"--prest=40", "a.ess"} << int(ExitUsageError) << QStringList() << QString()
        << usageError(unknown.arg("--prest") + "; did you mean --preset?");
    QTest::newRow("near nothing") << QStringList{"--bogus", "a.ess"} << int(ExitUsageError)
                                  << QStringList() << QString()
                                  << usageError(unknown.arg("--bogus") + '.');
    QTest::newRow("an unknown letter, never guessed")
        << QStringList{"-q", "a.ess"} << int(ExitUsageError) << QStringList() << QString()
        << usageError(unknown.arg("-q") + '.');
    // The dot in the name makes it look like a file, so the advice is about -- and not about a
    // similar option.
    QTest::newRow("a name that looks like a file")
        << QStringList{"-dash.ess"} << int(ExitUsageError) << QStringList() << QString()
        << usageError(unknown.arg("-dash.ess") +
                      ": to name a file that begins with a dash, put -- before it.");
    QTest::newRow("the value of an option is not taken for a file")
        << QStringList{"--output", "-x.ess", "--bogus", "a.ess"} << int(ExitUsageError)
        << QStringList() << QString() << usageError(unknown.arg("--bogus") + '.');
    // a.ess stands before the option and so cannot serve as its value.
    QTest::newRow("a missing value")
        << QStringList{"a.ess", "--preset"} << int(ExitUsageError) << QStringList() << QString()
        << usageError("Missing value after '--preset'.");
    // Help ends the run with success although a file was given.
    QTest::newRow("help") << QStringList{"a.ess", "--help"} << int(ExitSuccess) << QStringList()
                          << "Usage: tandrel try [options] FILE...\nTries a savegame.\n"
                          << QString();
    // Only the start is compared, so the row does not depend on the version number.
    QTest::newRow("version") << QStringList{"-v"} << int(ExitSuccess) << QStringList() << "tandrel "
                             << QString();
}

void TestCommandParser::parsesOrSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, files);
    QFETCH(QString, outStart);
    QFETCH(QString, err);

    TCapturedStream out;
    TCapturedStream errors;
    // Without its temporary file a stream has nowhere to write, so the row stops here.
    QVERIFY(out.isOpen() && errors.isOpen());
    TCommandParser parser(QStringLiteral("try"), QStringLiteral("Tries a savegame."));
    addTryOptions(parser);
    // The first word is the program's path, which must not turn up among the files.
    const std::optional<int> ended =
        parser.parse(QStringList{"/usr/bin/tandrel"} + arguments, out.stream(), errors.stream());
    QCOMPARE(ended.value_or(GoesOn), status);
    // The files matter only when the command goes on; after an early end they are not compared.
    if (!ended)
        QCOMPARE(parser.files(), files);
    QVERIFY2(out.text().startsWith(outStart), qPrintable(out.text()));
    // Any text starts with an empty one, so the check above proves nothing for such rows; this one
    // asks for no output.
    QVERIFY(!outStart.isEmpty() || out.text().isEmpty());
    QCOMPARE(errors.text(), err);
}

QTEST_GUILESS_MAIN(TestCommandParser)
#include "tst_commandparser.moc"
