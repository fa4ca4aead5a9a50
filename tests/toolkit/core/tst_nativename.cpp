// SPDX-License-Identifier: MIT
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QFile>
#include <QTest>

namespace {

// How a message shows a character that holds a raw byte: as the byte where names are bytes
// (POSIX); on Windows, where names are UTF-16, such a character is a surrogate without its pair.
QString shownRaw(const char *hexDigits)
{
    return (TestPlatform::isPosix ? QStringLiteral("\\x") : QStringLiteral("\\uDC")) +
           QLatin1String(hexDigits);
}

} // namespace

// Checks the mapping between the bytes of a file name and a QString. Valid UTF-8 becomes ordinary
// text, and each byte that is not part of it becomes one lone low surrogate, 0xDC00 plus the byte,
// which encoding turns back into that byte.
class TestNativeName : public QObject
{
    Q_OBJECT

private slots:
    void decodeKeepsEveryByte_data();
    void decodeKeepsEveryByte();
    void everyByteSurvivesTheRoundTrip();
    void exactNames_data();
    void exactNames();
};

void TestNativeName::decodeKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    const QString e = QStringLiteral("\u00e9");
    QTest::newRow("ASCII") << QByteArray("save 3.ess") << "save 3.ess"
                           << "save 3.ess";
    QTest::newRow("valid two-byte letter")
        << QByteArray("\xc3\xa9.ess") << e + ".ess" << e + ".ess";
    // U+1F600 is held as D83D DE00. The second unit is a low surrogate too, but with its partner
    // before it it is text and must not be taken for a raw byte.
    QTest::newRow("four bytes: a pair of surrogates")
        << QByteArray("\xf0\x9f\x98\x80") << QString::fromUcs4(U"\U0001F600")
        << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("lone byte FF") << QByteArray("\xff.ess") << QString(QChar(0xDCFF)) + ".ess"
                                  << shownRaw("FF") + ".ess";
    QTest::newRow("Latin-1 letter")
        << QByteArray("caf\xe9") << "caf" + QString(QChar(0xDCE9)) << "caf" + shownRaw("E9");
    // E2 82 begins a three-byte sequence that never ends, so each of its bytes is kept on its own.
    QTest::newRow("sequence cut short at the end")
        << QByteArray("a\xe2\x82") << "a" + QString(QChar(0xDCE2)) + QChar(0xDC82)
        << "a" + shownRaw("E2") + shownRaw("82");
    // Read loosely, C0 AF gives 0x2F, the slash. That would put a separator into the name and lose
    // the two real bytes.
    QTest::newRow("overlong slash")
        << QByteArray("\xc0\xaf") << QString(QChar(0xDCC0)) + QChar(0xDCAF)
        << shownRaw("C0") + shownRaw("AF");
    // Read loosely, these three bytes give U+DCFF, which already stands for the lone byte FF. Two
    // different names would then decode alike, so the bytes are kept singly.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xb3\xbf") << QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCBF)
        << shownRaw("ED") + shownRaw("B3") + shownRaw("BF");
    // These bytes would spell 0x110000, one past the last code point.
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80")
        << QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)
        << shownRaw("F4") + shownRaw("90") + shownRaw("80") + shownRaw("80");
    // Decoders often use this character to mark an error, so its presence must not be read as a
    // failed decode.
    QTest::newRow("U+FFFD itself is text")
        << QByteArray("\xef\xbf\xbd") << QString(QChar::ReplacementCharacter)
        << QString(QChar::ReplacementCharacter);
}

void TestNativeName::decodeKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, shown);

    QCOMPARE(decodeNativeName(bytes), name);
    // The same row is checked backwards, so the expected name must lead back to exactly these
    // bytes.
    QCOMPARE(encodeNativeName(name), bytes);
    QCOMPARE(displayNativeName(name), shown);
}

void TestNativeName::everyByteSurvivesTheRoundTrip()
{
    // Every byte on its own and every pair of bytes: each comes back exactly.
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            QByteArray bytes;
            bytes += char(first);
            if (second != 0)
                bytes += char(second);
            const QByteArray back = encodeNativeName(decodeNativeName(bytes));
            if (back != bytes)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2")
                                     .arg(QString::fromLatin1(bytes.toHex()),
                                          QString::fromLatin1(back.toHex()))));
        }
    }
}

void TestNativeName::exactNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exact");

    QTest::newRow("plain text") << QStringLiteral("/home/u/Save 3.ess") << true;
    QTest::newRow("decoded raw byte") << decodeNativeName("\xff.ess") << true;
    // What Qt's dialogs give for the same file: the byte is lost.
    QTest::newRow("lossy decode by Qt") << QFile::decodeName("\xff.ess") << false;
    // Stands for no raw byte, as those use DC00 plus the byte, and has no UTF-8 form either.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << false;
    // These encode to C3 A9, which decodes to the letter U+00E9 and not to the two escapes, so
    // this name would not come back the same.
    QTest::newRow("escapes that spell valid UTF-8")
        << QString(QChar(0xDCC3)) + QChar(0xDCA9) << false;
}

void TestNativeName::exactNames()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    // Windows names files with UTF-16, which a QString holds unit for unit: every name is exact.
    QCOMPARE(isExactNativeName(name), exact || !TestPlatform::isPosix);
}

QTEST_GUILESS_MAIN(TestNativeName)
#include "tst_nativename.moc"
