// SPDX-License-Identifier: MIT
#include "cli/fixreport.h"
#include "cli/fixresult.h"
#include "tests/cli/capturedstream.h"

// Qt
#include <QDir>
#include <QTest>

// Checks the text that reportFix writes for a finished fix, row by row. Each row pairs a
// TFixResult and a format with the exact text expected on the two output streams, and the slot
// runs reportFix once per row into two fresh captures and compares both in full. The small
// builders fill a common baseline, so a row sets just what its outcome needs. No savegame is read
// or written: the results are made by hand. The metatype declarations let both types travel as
// columns of the test table.
Q_DECLARE_METATYPE(TFixResult)
Q_DECLARE_METATYPE(TReportFormat)

namespace {

// The same address, size and byte are set for every outcome, even where the line leaves them out:
// the JSON row for a read error expects no address although one is set here.
TFixResult resultOf(TFixOutcome outcome, bool dryRun = false)
{
    TFixResult result;
    result.outcome = outcome;
    result.dryRun = dryRun;
    result.file = QStringLiteral("save.ess");
    // Hexadecimal 1A2 is 418: plain rows expect the first form, JSON rows the second.
    result.address = 0x1A2;
    result.size = 500;
    result.byte = 0x49;
    return result;
}

// The result comes in by value, so the caller's own stays as it was.
TFixResult withOutput(TFixResult result, const QString &output = QStringLiteral("TNR_save.ess"))
{
    result.output = output;
    return result;
}

// The four bytes 40C00000 are the float 6 (exponent 129 - 127 = 2, fraction 1.5, so 1.5 * 4), and
// their highest byte is the 40 set as the byte. Keep number and texts in step when changing one.
TFixResult writtenResult(bool dryRun)
{
    TFixResult result = withOutput(resultOf(TFixOutcome::Written, dryRun));
    result.byte = 0x40;
    result.fourBytes = 0x40C00000;
    result.fourBytesText = QStringLiteral("40C00000");
    result.floatText = QStringLiteral("6");
    return result;
}

} // namespace

// The report's one line for each outcome, and where it goes: an error to standard error with
// the program's name, everything else to standard output; in JSON always a line on standard
// output, an error on both.
class TestFixReport : public QObject
{
    Q_OBJECT

private slots:
    void eachOutcomeHasItsLine_data();
    void eachOutcomeHasItsLine();
};

// Qt Test finds this table by its name, the test slot's name plus _data, and fills it before the
// first row runs.
void TestFixReport::eachOutcomeHasItsLine_data()
{
    // The values of a row fill these columns by position, and QFETCH later asks for them by name
    // and type. A plain string literal is stored as a QString, which is why it fits the last two
    // columns.
    QTest::addColumn<TFixResult>("result");
    QTest::addColumn<TReportFormat>("format");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const auto plain = TReportFormat::Plain;
    const auto json = TReportFormat::Json;
    TFixResult notLocated = resultOf(TFixOutcome::NotLocated);
    notLocated.loadText = QStringLiteral("Data not found");
    // The problem's text reaches both the error line and, in JSON, the reason.
    TFixResult readError = resultOf(TFixOutcome::ReadError);
    readError.loadProblem = QStringLiteral("cannot open: No such file or directory");
    TFixResult writeFailed = withOutput(resultOf(TFixOutcome::WriteFailed));
    writeFailed.writeError = QStringLiteral("the folder saves does not exist");
    // The outcome stays Written: lost attributes add to a success line and do not turn it into a
    // failure.
    TFixResult notKept = writtenResult(false);
    notKept.notKept = QStringList{"owner", "user.note"};
    TFixResult controlName = resultOf(TFixOutcome::AlreadyWorking);
    controlName.file = QStringLiteral("two\nlines.ess");
    controlName.byte = 0x42;
    // Here the file is the copy itself, and other names the savegame it was made from.
    TFixResult repairedCopy = resultOf(TFixOutcome::RepairedCopy);
    repairedCopy.file = QStringLiteral("TNR_save.ess");
    repairedCopy.other = QStringLiteral("save.ess");
    // Two savegames of one name in different folders lead to one output. The line names the other
    // savegame, not the output.
    TFixResult sameCopy =
        withOutput(resultOf(TFixOutcome::SameCopy), QStringLiteral("out/TNR_save.ess"));
    sameCopy.other = QStringLiteral("a/save.ess");
    // A name that is no UTF-8 (the byte FF, kept as decodeNativeName keeps it) and one that
    // holds a backslash before the same text.
    TFixResult rawByteName = withOutput(resultOf(TFixOutcome::AlreadyRepaired),
                                        QStringLiteral("TNR_") + QChar(0xDCFF) + ".ess");
    rawByteName.file = QChar(0xDCFF) + QStringLiteral(".ess");
    // In the source this is one backslash followed by xFF, four plain characters that look just
    // like the escape of a raw byte.
    TFixResult backslashName =
        withOutput(resultOf(TFixOutcome::AlreadyRepaired), QStringLiteral("TNR_\\xFF.ess"));
    backslashName.file = QStringLiteral("\\xFF.ess");
    // A backslash that starts no escape, such as a Windows separator, stays single.
    TFixResult separatorName =
        withOutput(resultOf(TFixOutcome::AlreadyRepaired), QStringLiteral("saves\\ux\\TNR_b.ess"));
    separatorName.file = QStringLiteral("saves\\ux\\b.ess");
    // A Windows name may hold a surrogate without its pair, which no UTF-8 can carry.
    TFixResult loneSurrogate = controlName;
    // The copied outcome and byte explain the expected "Already working (byte 42)". D800 opens a
    // pair, but a full stop follows it.
    loneSurrogate.file = QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(".ess");

    QTest::newRow("written")
        << writtenResult(false) << plain
        << "save.ess: Write success; saved as TNR_save.ess; byte 40 at address 1A2; four bytes "
           "40C00000; float 6\n"
        << QString();
    // The four bytes and the float are set in this result too, but a dry run's line stops after
    // the address.
    QTest::newRow("would write") << writtenResult(true) << plain
                                 << "save.ess: Would write TNR_save.ess; byte 40 at address 1A2\n"
                                 << QString();
    QTest::newRow("written, not all kept")
        << notKept << plain
        << "save.ess: Write success; saved as TNR_save.ess; byte 40 at address 1A2; four bytes "
           "40C00000; float 6; not kept: owner, user.note\n"
        << QString();
    QTest::newRow("not located") << notLocated << plain << "save.ess: Data not found\n"
                                 << QString();
    QTest::newRow("already working")
        << resultOf(TFixOutcome::AlreadyWorking) << plain << "save.ess: Already working (byte 49)\n"
        << QString();
    QTest::newRow("already repaired") << withOutput(resultOf(TFixOutcome::AlreadyRepaired)) << plain
                                      << "save.ess: Already repaired (TNR_save.ess)\n"
                                      << QString();
    // The outcome chooses this text: address 1A2 is 418, below the size of 500, and the line is
    // expected all the same. The address is shown in hexadecimal, the size in decimal.
    QTest::newRow("cut short")
        << resultOf(TFixOutcome::CutShort) << plain
        << "save.ess: Skipped (the savegame ends before its byte (address 1A2, file of 500 "
           "bytes))\n"
        << QString();
    // The dry run changes "Skipped" to "Would skip"; the reason in brackets keeps its form.
    QTest::newRow("unknown byte, dry run")
        << resultOf(TFixOutcome::UnknownByte, true) << plain
        << "save.ess: Would skip (the byte 49 is unknown; use --all to patch it)\n"
        << QString();
    QTest::newRow("output differs")
        << withOutput(resultOf(TFixOutcome::OutputDiffers)) << plain
        << "save.ess: Skipped (TNR_save.ess exists and differs; use --force to replace it)\n"
        << QString();
    QTest::newRow("output exists")
        << withOutput(resultOf(TFixOutcome::OutputExists)) << plain
        << "save.ess: Skipped (TNR_save.ess already exists; use --force to replace it)\n"
        << QString();
    // The expected path goes through toNativeSeparators because the separator shown is a backslash
    // on Windows.
    QTest::newRow("output is a folder")
        << withOutput(resultOf(TFixOutcome::OutputIsFolder), QStringLiteral("saves/")) << plain
        << "save.ess: Skipped (" + QDir::toNativeSeparators("saves/") + " is a folder)\n"
        << QString();
    // A raw line end would split the report in two for a reader that takes one line per file.
    QTest::newRow("a name that holds a line end stays on one line")
        << controlName << plain << "two\\x0Alines.ess: Already working (byte 42)\n"
        << QString();
    QTest::newRow("a repaired copy, done")
        << repairedCopy << plain << "TNR_save.ess: Skipped (a repaired copy of save.ess)\n"
        << QString();
    QTest::newRow("two savegames, one copy")
        << sameCopy << plain
        << "save.ess: Skipped (save.ess would get the same copy as " +
               QDir::toNativeSeparators("a/save.ess") + ")\n"
        << QString();
#ifndef Q_OS_WIN
    // A byte of a name that is no UTF-8 is POSIX's: on Windows the character is a lone surrogate.
    QTest::newRow("a byte that is no UTF-8 and a backslash read back apart")
        << rawByteName << plain << "\\xFF.ess: Already repaired (TNR_\\xFF.ess)\n"
        << QString();
#endif
    // Without the doubling this name would print exactly like one holding the raw byte FF.
    QTest::newRow("a backslash before an escape's text is doubled")
        << backslashName << plain << "\\\\xFF.ess: Already repaired (TNR_\\\\xFF.ess)\n"
        << QString();
    QTest::newRow("a backslash that starts no escape stays single")
        << separatorName << plain << "saves\\ux\\b.ess: Already repaired (saves\\ux\\TNR_b.ess)\n"
        << QString();
    QTest::newRow("a surrogate without its pair is shown by its number")
        << loneSurrogate << plain << "lone \\uD800.ess: Already working (byte 42)\n"
        << QString();
    // Standard output stays empty here, so a reader of the plain report sees no line for this
    // file.
    QTest::newRow("read error") << readError << plain << QString()
                                << "tandrel: save.ess: cannot open: No such file or directory\n";
    QTest::newRow("write failed")
        << writeFailed << plain << QString()
        << "tandrel: save.ess: Write failed (the folder saves does not exist)\n";

    // Members come in alphabetical order, and the numbers are decimal: 1A2 is 418, 40 is 64. The
    // line end stands in an ordinary literal, because a raw one would hold a backslash and an n.
    QTest::newRow("json, written")
        << writtenResult(false) << json
        << R"({"address":418,"byte":64,"file":"save.ess","float":"6","four_bytes":"40C00000",)"
           R"("output":"TNR_save.ess","status":"Write success"})"
           "\n"
        << QString();
    // The member dry_run appears for a dry run alone; the row above expects none.
    QTest::newRow("json, would write")
        << writtenResult(true) << json
        << R"({"address":418,"byte":64,"dry_run":true,"file":"save.ess",)"
           R"("output":"TNR_save.ess","status":"Would write"})"
           "\n"
        << QString();
    // The raw literal needs a delimiter of its own, because the text holds a bracket followed by a
    // quote, which would end it early. The byte is left out, as the savegame has none to show.
    QTest::newRow("json, cut short")
        << resultOf(TFixOutcome::CutShort) << json
        << R"json({"address":418,"file":"save.ess","reason":"the savegame ends before its byte )json"
           R"json((address 1A2, file of 500 bytes)","status":"Skipped"})json"
           "\n"
        << QString();
    QTest::newRow("json, written, not all kept")
        << notKept << json
        << R"({"address":418,"byte":64,"file":"save.ess","float":"6","four_bytes":"40C00000",)"
           R"("not_kept":["owner","user.note"],"output":"TNR_save.ess","status":"Write success"})"
           "\n"
        << QString();
    // Standard error carries the same line as in plain format, so the format changes standard
    // output only.
    QTest::newRow("json, read error")
        << readError << json
        << R"({"file":"save.ess","reason":"cannot open: No such file or directory",)"
           R"("status":"Read failed"})"
           "\n"
        << "tandrel: save.ess: cannot open: No such file or directory\n";
    // The name that is no UTF-8 comes with its bytes; the one with a backslash is exact.
#ifndef Q_OS_WIN
    QTest::newRow("json, a byte that is no UTF-8")
        << rawByteName << json
        << R"({"file":"\\xFF.ess","file_base64":"/y5lc3M=","output":"TNR_\\xFF.ess",)"
           R"("output_base64":"VE5SX/8uZXNz","status":"Already repaired"})"
           "\n"
        << QString();
#endif
    // The two backslashes are JSON's own escape for one, so a parser gets the exact name back. No
    // base64 member is expected, which tells this name from one with a raw byte.
    QTest::newRow("json, a backslash")
        << backslashName << json
        << R"({"file":"\\xFF.ess","output":"TNR_\\xFF.ess","status":"Already repaired"})"
           "\n"
        << QString();
    // The reason that plain text puts in brackets is a member of its own here.
    QTest::newRow("json, a repaired copy")
        << repairedCopy << json
        << R"({"file":"TNR_save.ess","reason":"a repaired copy of save.ess","status":"Skipped"})"
           "\n"
        << QString();
}

void TestFixReport::eachOutcomeHasItsLine()
{
    QFETCH(TFixResult, result);
    QFETCH(TReportFormat, format);
    QFETCH(QString, out);
    QFETCH(QString, err);

    TCapturedStream capturedOut;
    TCapturedStream capturedErr;
    // Checked first, so that a capture that failed to open is not mistaken for a wrong report.
    QVERIFY(capturedOut.isOpen() && capturedErr.isOpen());
    reportFix(result, format, capturedOut.stream(), capturedErr.stream());
    // Both streams are compared even where one should be empty, so a line sent to the wrong place
    // fails. A mismatch here ends the row before the error text is compared.
    QCOMPARE(capturedOut.text(), out);
    QCOMPARE(capturedErr.text(), err);
}

QTEST_GUILESS_MAIN(TestFixReport)
#include "tst_fixreport.moc"
