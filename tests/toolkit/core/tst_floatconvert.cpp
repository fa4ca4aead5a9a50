// SPDX-License-Identifier: MIT
#include "toolkit/core/floatconvert.h"
#include "toolkit/core/formatsettings.h"

// Qt
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
// C++
#include <bit>
#include <limits>

namespace {

// Checks floatToText and textToFloat against tables of values and texts, then against each other
// on random single-precision patterns. Qt Test fills a table from each slot ending in _data and
// runs the slot of the same name once for each row, where QFETCH takes the columns by name. The
// table tests pass their settings in, so the program's own do not matter to them. Two tests work
// on the shared formatSettings() instead; they put the saved copy back before their first
// comparison, because a failed QCOMPARE leaves the method at once and later tests would run with
// changed settings.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Widening a float to double is exact, so the result is the single itself: 0x3FC00000 gives 1.5.
// The bits may also spell an infinity or a NaN, which the caller has to sort out.
double fromFloatBits(quint32 bits)
{
    return double(std::bit_cast<float>(bits));
}

TFormatSettings settingsWithSeparator(QChar separator)
{
    TFormatSettings settings;
    settings.decimalSeparator = separator;
    return settings;
}

// The settings of the other formats' table: full stop, comma groups, "$" and a negative amount
// in parentheses.
TFormatSettings dollarSettings()
{
    TFormatSettings settings;
    // The separators keep their defaults, and the expected texts need these to be a full stop and
    // a comma. In the patterns "#" marks the place of the number: -1234.5 becomes "($1,234.50)".
    settings.currencySymbol = QStringLiteral("$");
    settings.positiveCurrencyPattern = QStringLiteral("$#");
    settings.negativeCurrencyPattern = QStringLiteral("($#)");
    return settings;
}

// 17 significant digits tell any two doubles apart, so a failure by the last bit still shows two
// different numbers in the message.
QString describe(std::optional<double> value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("invalid");
}

// Compares the bits because == takes 0.0 and -0.0 for equal, and the row that reads "-1e-400"
// expects the negative zero. Two empty values are identical; an empty one never matches a number.
bool isIdentical(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::bit_cast<quint64>(*a) == std::bit_cast<quint64>(*b);
}

} // namespace

class TestFloatConvert : public QObject
{
    Q_OBJECT

private slots:
    void writesGeneralFormat_data();
    void writesGeneralFormat();
    void writesOtherFormats_data();
    void writesOtherFormats();
    void currencyFollowsLocale_data();
    void currencyFollowsLocale();
    void readsText_data();
    void readsText();
    void defaultsToProgramSettings();
    void programSettingsReadTheCurrencyForAnAmount();
    void generalTextReadsBackToSameText();
};

void TestFloatConvert::writesGeneralFormat_data()
{
    // Each row streams its values in the order of these columns, and the types must match: a plain
    // 0 would be an int and stop the test, hence 0.0. String literals are stored as QString.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");

    // 0.1f widened is 0.100000001490116..., so twelve digits show the error of the single:
    // 0.100000001490, less its trailing zero.
    QTest::newRow("single nearest 0.1") << double(0.1f) << 12 << "0.10000000149";
    QTest::newRow("single nearest 3.14159") << double(3.14159f) << 12 << "3.14159011841";
    QTest::newRow("single 1.1") << double(1.1f) << 12 << "1.10000002384";
    QTest::newRow("1.5") << 1.5 << 12 << "1.5";
    QTest::newRow("-2.25") << -2.25 << 12 << "-2.25";
    QTest::newRow("1/3") << 1.0 / 3.0 << 12 << "0.333333333333";
    QTest::newRow("integer without separator") << 100.0 << 12 << "100";
    // This row and the next three hold the two edges of fixed notation: it starts at 0.0001 and
    // ends below 10^P, here 1E12.
    QTest::newRow("smallest fixed") << 0.0001 << 12 << "0.0001";
    QTest::newRow("below 0.0001 is scientific") << 0.000025 << 12 << "2.5E-5";
    QTest::newRow("largest fixed") << 999999999999.0 << 12 << "999999999999";
    QTest::newRow("10^P is scientific") << 1e12 << 12 << "1E12";
    QTest::newRow("scientific cut to P digits") << 123456789012345.0 << 12 << "1.23456789012E14";
    QTest::newRow("negative scientific") << -1e-12 << 12 << "-1E-12";
    // The notation depends on the rounded number: 99999.5 is below 10^5, but five digits make it
    // 100000, which has reached 10^P.
    QTest::newRow("carry raises the exponent above P") << 99999.5 << 5 << "1E5";
    QTest::newRow("carry to a whole number") << 0.999999995 << 8 << "1";
    QTest::newRow("carry to the next power of ten") << 9.9999999999995 << 12 << "10";
    // The same rule at the lower edge: 9.9999999999995E-5 cut to twelve digits carries to 0.0001
    // and so is written fixed, while 9.999E-5 in the next row needs no rounding and stays
    // scientific.
    QTest::newRow("carry into fixed notation") << 0.000099999999999995 << 12 << "0.0001";
    QTest::newRow("just below 0.0001 stays scientific") << 0.00009999 << 12 << "9.999E-5";
    // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
    QTest::newRow("half rounds away from zero") << 0.125 << 2 << "0.13";
    QTest::newRow("negative half rounds away from zero") << -0.125 << 2 << "-0.13";
    // The exact value is 1.20362715020499999596...E-12. Taken to 18 digits it is
    // 1.20362715020500000E-12, whose digit 13 then rounds up.
    QTest::newRow("18 digits first, then P")
        << fromFloatBits(0x2BA9653D) << 12 << "1.20362715021E-12";
    QTest::newRow("precision 0 writes two digits") << 3.14159 << 0 << "3.1";
    // 0.1 is stored as 0.10000000000000000555..., whose eighteenth significant digit rounds up to
    // 6.
    QTest::newRow("precision above 18 writes 18") << 0.1 << 25 << "0.100000000000000006";
    QTest::newRow("zero") << 0.0 << 12 << "0";
    // Zero and infinity both lose their sign in the text, so neither -0.0 nor minus infinity can
    // be told from its positive twin.
    QTest::newRow("negative zero") << -0.0 << 12 << "0";
    QTest::newRow("infinity") << infinity << 12 << "INF";
    QTest::newRow("minus infinity") << -infinity << 12 << "INF";
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << 18 << "1.79769313486231571E308";
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << 12 << "4.94065645841E-324";
    QTest::newRow("smallest normal")
        << std::numeric_limits<double>::min() << 12 << "2.22507385851E-308";
}

void TestFloatConvert::writesGeneralFormat()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, text);

    QCOMPARE(floatToText(value, {.format = ffGeneral, .precision = precision, .digits = 3},
                         settingsWithSeparator(QLatin1Char('.'))),
             text);
    // The comma run expects the same text with only the separator swapped, which shows that the
    // setting reaches fixed and scientific notation alike.
    QCOMPARE(floatToText(value, {.format = ffGeneral, .precision = precision, .digits = 3},
                         settingsWithSeparator(QLatin1Char(','))),
             QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void TestFloatConvert::writesOtherFormats_data()
{
    QTest::addColumn<double>("value");
    // The format travels through the table as an int; writesOtherFormats casts it back.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    // For ffExponent, precision counts the significant digits and digits is the least width of the
    // exponent: 5 and 2 give 1.2345E+03, 3 and 3 give -1.25E-003.
    QTest::newRow("exponent with two digits")
        << 1234.5 << int(ffExponent) << 5 << 2 << "1.2345E+03";
    QTest::newRow("exponent keeps trailing zeros")
        << 1.5 << int(ffExponent) << 4 << 0 << "1.500E+0";
    QTest::newRow("negative exponent") << -0.00125 << int(ffExponent) << 3 << 3 << "-1.25E-003";
    // A width of 4 is not filled with zeros: the exponent 100 takes its three digits, just as a
    // width of 0 gives E+0 above.
    QTest::newRow("exponent digits 4 uses as few as needed")
        << 1e100 << int(ffExponent) << 2 << 4 << "1.0E+100";
    QTest::newRow("exponent of zero") << -0.0 << int(ffExponent) << 4 << 2 << "0.000E+00";
    QTest::newRow("exponent carry") << 9.9996 << int(ffExponent) << 4 << 1 << "1.000E+1";
    QTest::newRow("fixed decimals") << 3.14159 << int(ffFixed) << 12 << 2 << "3.14";
    QTest::newRow("fixed fills decimals with zeros") << 2.5 << int(ffFixed) << 12 << 3 << "2.500";
    QTest::newRow("fixed without decimals rounds half up") << 2.5 << int(ffFixed) << 12 << 0 << "3";
    QTest::newRow("fixed below one") << 0.5 << int(ffFixed) << 12 << 0 << "1";
    // Precision cuts first, then the decimals are filled: 123.456 to four digits is 123.5, and the
    // second decimal becomes a zero.
    QTest::newRow("fixed keeps at most P digits") << 123.456 << int(ffFixed) << 4 << 2 << "123.50";
    // The sign depends on the rounded value: -0.001 at two decimals leaves nothing and loses its
    // minus, while -0.006 in the next row becomes -0.01 and keeps it.
    QTest::newRow("fixed rounds to zero without sign")
        << -0.001 << int(ffFixed) << 12 << 2 << "0.00";
    QTest::newRow("fixed rounds away from zero") << -0.006 << int(ffFixed) << 12 << 2 << "-0.01";
    // The first digit of 0.0006 lies one place behind the last decimal kept, so the rounding has
    // to create a digit where none was left.
    QTest::newRow("fixed carry at the first decimal place")
        << 0.0006 << int(ffFixed) << 12 << 3 << "0.001";
    // 1234567 is not below 10^4, so the general format takes over with the same precision: four
    // digits, 1.235E6.
    QTest::newRow("fixed above 10^P falls back to general")
        << 1234567.0 << int(ffFixed) << 4 << 2 << "1.235E6";
    // The limit is tested after rounding: 99999.5 has five integer digits, but carries to 100000
    // at precision 5.
    QTest::newRow("fixed carry above 10^P falls back to general")
        << 99999.5 << int(ffFixed) << 5 << 1 << "1E5";
    QTest::newRow("fixed infinity") << -infinity << int(ffFixed) << 12 << 2 << "INF";
    QTest::newRow("number groups thousands")
        << 1234567.891 << int(ffNumber) << 12 << 2 << "1,234,567.89";
    QTest::newRow("number without groups") << 123.0 << int(ffNumber) << 12 << 2 << "123.00";
    QTest::newRow("negative number") << -1234.0 << int(ffNumber) << 12 << 0 << "-1,234";
    QTest::newRow("currency") << 1234.5 << int(ffCurrency) << 12 << 2 << "$1,234.50";
    QTest::newRow("negative currency") << -1234.5 << int(ffCurrency) << 12 << 2 << "($1,234.50)";
    // The pattern is chosen after rounding too, so no parentheses are put around a zero.
    QTest::newRow("currency rounded to zero is positive")
        << -0.001 << int(ffCurrency) << 12 << 2 << "$0.00";
    // The fallback drops the currency symbol and the parentheses with it; a plain minus marks the
    // negative amount.
    QTest::newRow("currency above 10^P falls back to general")
        << -1e15 << int(ffCurrency) << 12 << 2 << "-1E15";
}

void TestFloatConvert::writesOtherFormats()
{
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QString, text);

    QCOMPARE(floatToText(value,
                         {.format = TFloatFormat(format), .precision = precision, .digits = digits},
                         dollarSettings()),
             text);
}

void TestFloatConvert::currencyFollowsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");

    QTest::newRow("symbol in front, negative in parentheses") << "en_US" << -1234.5;
    QTest::newRow("symbol behind, comma separator") << "de_DE" << -1234.5;
    QTest::newRow("narrow blank groups") << "fr_FR" << 1234567.25;
}

void TestFloatConvert::currencyFollowsLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);

    const QLocale qtLocale(locale);
    // QLocale supplies the expected text, so the test holds for whatever locale data the Qt in use
    // carries. The two decimals are fixed here and suit the dollar and the euro, the currencies of
    // the three rows.
    QCOMPARE(floatToText(amount, {.format = ffCurrency, .precision = 12, .digits = 2},
                         TFormatSettings::fromLocale(qtLocale)),
             qtLocale.toCurrencyString(amount));
}

void TestFloatConvert::readsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<std::optional<double>>("value");

    const QChar stop = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    // An empty optional stands for text that textToFloat must refuse, as distinct from text that
    // reads as 0.
    const std::optional<double> invalid;

    QTest::newRow("plain") << "2.5" << stop << std::optional(2.5);
    QTest::newRow("blanks around") << "  2.5  " << stop << std::optional(2.5);
    QTest::newRow("plus sign") << "+7" << stop << std::optional(7.0);
    QTest::newRow("minus sign") << "-0.5" << stop << std::optional(-0.5);
    // A separator is enough to make a number even without digits, but a sign, blanks or an
    // exponent alone are not; those rows are below.
    QTest::newRow("separator alone") << "." << stop << std::optional(0.0);
    QTest::newRow("no integer digits") << ".25" << stop << std::optional(0.25);
    QTest::newRow("no decimals") << "5." << stop << std::optional(5.0);
    // An exponent mark with no digits behind it counts as exponent 0, with or without a sign.
    QTest::newRow("exponent without digits") << "1e" << stop << std::optional(1.0);
    QTest::newRow("exponent sign without digits") << "3E-" << stop << std::optional(3.0);
    QTest::newRow("signed exponent") << "25e-1" << stop << std::optional(2.5);
    QTest::newRow("exponent of a lone separator") << ".E5" << stop << std::optional(0.0);
    QTest::newRow("comma separator") << "1,5" << comma << std::optional(1.5);
    QTest::newRow("rounds to nearest") << "0.1" << stop << std::optional(0.1);
    QTest::newRow("largest double")
        << "1.7976931348623157e308" << stop << std::optional(std::numeric_limits<double>::max());
    // 1e315 alone is beyond a double, but 0.0000001 times it is 1e308. The digits and the exponent
    // must be combined before the range is judged.
    QTest::newRow("many digits scale down") << "0.0000001e315" << stop << std::optional(1e308);
    QTest::newRow("too small gives 0") << "1e-400" << stop << std::optional(0.0);
    QTest::newRow("too small and negative gives -0") << "-1e-400" << stop << std::optional(-0.0);
    // Half the smallest subnormal is 2.47032822920623272...E-324. This text lies just below it and
    // rounds to 0; the next lies just above and rounds up to the subnormal.
    QTest::newRow("below half the smallest subnormal")
        << "2.4703282292062327e-324" << stop << std::optional(0.0);
    QTest::newRow("above half the smallest subnormal")
        << "2.4703282292062328e-324" << stop
        << std::optional(std::numeric_limits<double>::denorm_min());
    QTest::newRow("subnormal") << "1e-310" << stop << std::optional(1e-310);
    QTest::newRow("exponent magnitude 500") << "0e500" << stop << std::optional(0.0);
    QTest::newRow("exponent -500") << "1e-500" << stop << std::optional(0.0);
    QTest::newRow("exponent leading zeros") << "1e000000308" << stop << std::optional(1e308);
    // Once the exponent has reached 500, a further digit makes the text invalid, even where the
    // value would be 0 whatever the exponent. Leading zeros do not count towards this, as
    // 1e000000308 shows.
    QTest::newRow("exponent digit after 500") << "0e5000" << stop << invalid;
    QTest::newRow("exponent digit after -500") << "1e-5000" << stop << invalid;
    QTest::newRow("too large") << "1e400" << stop << invalid;
    QTest::newRow("too large and negative") << "-1e400" << stop << invalid;
    // The largest double is 1.79769313486231570...E308, and from about 1.7976931348623158E308 on,
    // the nearest value would be infinity, so the text is refused.
    QTest::newRow("rounds above the largest double") << "1.7976931348623159e308" << stop << invalid;
    QTest::newRow("empty") << "" << stop << invalid;
    QTest::newRow("blanks only") << "   " << stop << invalid;
    QTest::newRow("sign alone") << "-" << stop << invalid;
    QTest::newRow("blank and sign") << " -" << stop << invalid;
    QTest::newRow("two signs") << "--1" << stop << invalid;
    QTest::newRow("blank inside") << "1 2" << stop << invalid;
    QTest::newRow("tab") << "\t1" << stop << invalid;
    QTest::newRow("comma with full stop locale") << "1,5" << stop << invalid;
    QTest::newRow("full stop with comma locale") << "1.5" << comma << invalid;
    // Group separators are not read, so text written as ffNumber or ffCurrency with groups does
    // not read back.
    QTest::newRow("thousands separator") << "1,000.5" << stop << invalid;
    QTest::newRow("two separators") << "1.2.3" << stop << invalid;
    QTest::newRow("exponent alone") << "e5" << stop << invalid;
    QTest::newRow("decimal exponent") << "1e5.0" << stop << invalid;
    QTest::newRow("hexadecimal") << "0x10" << stop << invalid;
    QTest::newRow("INF") << "INF" << stop << invalid;
    QTest::newRow("NAN") << "nan" << stop << invalid;
    // U+0661 is a decimal digit to Unicode, and QChar::isDigit accepts it, so a check built on
    // that would let it through.
    QTest::newRow("digit of another script") << QStringLiteral("\u0661") << stop << invalid;
}

void TestFloatConvert::readsText()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(std::optional<double>, value);

    const std::optional<double> read = textToFloat(text, settingsWithSeparator(separator));
    QVERIFY2(
        isIdentical(read, value),
        qPrintable(QStringLiteral("read %1, expected %2").arg(describe(read), describe(value))));
}

void TestFloatConvert::defaultsToProgramSettings()
{
    const TFormatSettings saved = formatSettings();
    formatSettings().decimalSeparator = QLatin1Char(',');
    // Neither call names any settings, so both must take the comma from formatSettings() at the
    // time of the call.
    const QString written = floatToText(1.5, {.format = ffGeneral, .precision = 12, .digits = 3});
    const std::optional<double> read = textToFloat(u"2,5");
    formatSettings() = saved;

    QCOMPARE(written, QStringLiteral("1,5"));
    QCOMPARE(read, std::optional(2.5));
}

void TestFloatConvert::programSettingsReadTheCurrencyForAnAmount()
{
    // As the program starts: the separators read, the currency still to be read.
    const TFormatSettings saved = formatSettings();
    TFormatSettings started = saved;
    started.currencyPending = true;
    formatSettings() = started;
    // Copied while the currency is still pending, and used only after the shared settings have
    // been through two amounts: the copy has to get its currency by itself.
    const TFormatSettings copy = formatSettings();
    const QString amount =
        floatToText(-1234.5, {.format = ffCurrency, .precision = 12, .digits = 2});
    // The first amount has cleared the flag by now, so this one runs on the stored currency and
    // must give the same text.
    const QString again =
        floatToText(-1234.5, {.format = ffCurrency, .precision = 12, .digits = 2});
    const QString fromCopy =
        floatToText(-1234.5, {.format = ffCurrency, .precision = 12, .digits = 2}, copy);
    // Taken before the saved settings return, which would overwrite the flag.
    const bool stillPending = formatSettings().currencyPending;
    formatSettings() = saved;

    TFormatSettings eager = TFormatSettings::fromLocale(QLocale::system());
    // Reading the currency late must leave the program's separators alone, so the expected
    // settings take the currency from the system locale and these two from the program.
    eager.decimalSeparator = started.decimalSeparator;
    eager.thousandSeparator = started.thousandSeparator;
    const QString expected =
        floatToText(-1234.5, {.format = ffCurrency, .precision = 12, .digits = 2}, eager);
    QCOMPARE(amount, expected);
    QCOMPARE(again, expected);
    QCOMPARE(fromCopy, expected);
    QVERIFY(!stillPending);
}

void TestFloatConvert::generalTextReadsBackToSameText()
{
    const TFormatSettings settings = settingsWithSeparator(QLatin1Char('.'));
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    QRandomGenerator random(3141592);
    for (int i = 0; i < 300000; ++i) {
        // Random bits, not random numbers in a range, spread the values over the exponents of a
        // single, subnormals included. Infinities and NaNs are skipped, as their text is not
        // readable.
        const double value = fromFloatBits(random.generate());
        if (!std::isfinite(value))
            continue;
        const QString text =
            floatToText(value, {.format = ffGeneral, .precision = 12, .digits = 3}, settings);
        const std::optional<double> read = textToFloat(text, settings);
        // Compares texts, not values, because twelve digits do not hold a whole double: 0.1f is
        // written as 0.10000000149, which reads back as a slightly different number but must give
        // the same text again.
        if (!read || floatToText(*read, {.format = ffGeneral, .precision = 12, .digits = 3},
                                 settings) != text)
            QFAIL(qPrintable(QStringLiteral("%1 does not read back").arg(text)));
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFloatConvert)
#include "tst_floatconvert.moc"
