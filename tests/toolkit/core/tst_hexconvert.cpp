// SPDX-License-Identifier: MIT
#include "toolkit/core/hexconvert.h"

// Qt
#include <QRandomGenerator>
#include <QTest>

// Checks hexToInt and intToHex, first on tables of accepted, refused and written texts, then by
// sending random values through both. Texts stand for the 32 bits of a qint32, so the upper half
// of the patterns reads as negative numbers. Qt Test pairs each slot with the table from its _data
// slot; the round trip has no table and makes its own values.
class TestHexConvert : public QObject
{
    Q_OBJECT

private slots:
    void readsValidText_data();
    void readsValidText();
    void refusesInvalidText_data();
    void refusesInvalidText();
    void writesUpperCaseWithoutLeadingZeros_data();
    void writesUpperCaseWithoutLeadingZeros();
    void everyPatternReadsBackUnchanged();
};

void TestHexConvert::readsValidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("lower-case letters") << "ff" << 255;
    QTest::newRow("mixed case") << "aBcD" << 0xABCD;
    // Leading zeros do not count towards the eight digits that fit 32 bits, however many there
    // are.
    QTest::newRow("leading zeros beyond eight digits") << "000000001" << 1;
    QTest::newRow("only zeros") << "0000000000000" << 0;
    QTest::newRow("eight digits after leading zeros") << "0012345678" << 0x12345678;
    QTest::newRow("largest positive") << "7FFFFFFF" << 2147483647;
    // Spelled as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be one either.
    QTest::newRow("top bit set reads negative") << "80000000" << qint32(-2147483647 - 1);
    QTest::newRow("all bits set reads -1") << "FFFFFFFF" << -1;
}

void TestHexConvert::readsValidText()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);

    // Compared as an optional, so that a refused text cannot pass for the value 0.
    QCOMPARE(hexToInt(text), std::optional<qint32>(value));
}

void TestHexConvert::refusesInvalidText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    // 100000000 is 2^32, the first value that needs a ninth digit.
    QTest::newRow("nine digits") << "100000000";
    QTest::newRow("leading blank") << " 1";
    QTest::newRow("trailing blank") << "1 ";
    QTest::newRow("minus sign") << "-1";
    QTest::newRow("plus sign") << "+1";
    QTest::newRow("dollar prefix") << "$FF";
    // QString::toInt with base 16 would take this prefix; hexToInt must not.
    QTest::newRow("0x prefix") << "0x1";
    QTest::newRow("letter beyond F") << "1G";
    // U+FF11 looks like a 1 and is a digit to Unicode, but not an ASCII one.
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11");
}

void TestHexConvert::refusesInvalidText()
{
    QFETCH(QString, text);

    QCOMPARE(hexToInt(text), std::nullopt);
}

void TestHexConvert::writesUpperCaseWithoutLeadingZeros_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("one byte") << 0x40 << "40";
    QTest::newRow("letters in upper case") << 0xABCDEF << "ABCDEF";
    QTest::newRow("-1 as eight digits") << -1 << "FFFFFFFF";
    QTest::newRow("smallest negative") << qint32(-2147483647 - 1) << "80000000";
}

void TestHexConvert::writesUpperCaseWithoutLeadingZeros()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);

    QCOMPARE(intToHex(value), text);
}

void TestHexConvert::everyPatternReadsBackUnchanged()
{
    // The fixed seed makes a failure repeatable.
    QRandomGenerator random(20240603);
    for (int i = 0; i < 100000; ++i) {
        const qint32 value = qint32(random.generate());
        const QString text = intToHex(value);
        // An empty optional never equals a number, so a refusal fails here as well as a wrong
        // value.
        if (hexToInt(text) != value)
            QFAIL(qPrintable(QStringLiteral("%1 read back wrongly").arg(text)));
    }
}

QTEST_GUILESS_MAIN(TestHexConvert)
#include "tst_hexconvert.moc"
