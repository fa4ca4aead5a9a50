// SPDX-License-Identifier: MIT
#include "toolkit/core/errors.h"
#include "toolkit/core/numericrange.h"

// Qt
#include <QTest>
// C++
#include <bit>
#include <limits>

namespace {

// Checks how integers are clamped and doubles are snapped to a range, mostly through tables of
// edge cases. For doubles a tolerance, vsn, decides when a value counts as zero, when it lies
// outside the range and whether the range applies at all. The last test covers the function that
// gives such a tolerance for a number of decimal places.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestNumericRange : public QObject
{
    Q_OBJECT

private slots:
    void clampsToRange_data();
    void clampsToRange();
    void snapsToRange_data();
    void snapsToRange();
    void snapRefusesNan_data();
    void snapRefusesNan();
    void vsnFollowsPrecision();
};

void TestNumericRange::clampsToRange_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<qint32>("clamped");

    QTest::newRow("equal bounds mean no range") << -1 << 5 << 5 << -1;
    QTest::newRow("inside") << 64 << 0 << 255 << 64;
    QTest::newRow("above") << 256 << 0 << 255 << 255;
    QTest::newRow("below") << -1 << 0 << 255 << 0;
    // With min above max the lower bound is tested first and settles the result: 3 and 7 are below
    // 10 and become 10, while 12 is not below 10 but above 5 and becomes 5.
    QTest::newRow("reversed range, below min") << 3 << 10 << 5 << 10;
    QTest::newRow("reversed range, between") << 7 << 10 << 5 << 10;
    QTest::newRow("reversed range, above min") << 12 << 10 << 5 << 5;
}

void TestNumericRange::clampsToRange()
{
    QFETCH(qint32, value);
    QFETCH(qint32, min);
    QFETCH(qint32, max);
    QFETCH(qint32, clamped);

    QCOMPARE(clampToRange(value, min, max), clamped);
}

void TestNumericRange::snapsToRange_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("vsn");
    QTest::addColumn<double>("snapped");

    QTest::newRow("below vsn becomes 0") << 5e-9 << 0.0 << 0.0 << 1e-8 << 0.0;
    // Only a value strictly smaller than vsn becomes 0.
    QTest::newRow("equal to vsn stays") << 1e-8 << 0.0 << 0.0 << 1e-8 << 1e-8;
    QTest::newRow("negative equal to vsn stays") << -1e-12 << 0.0 << 0.0 << 1e-12 << -1e-12;
    QTest::newRow("below the range") << 0.5 << 1.0 << 2.0 << 1e-8 << 1.0;
    // The value misses the lower bound by 5e-9, less than vsn, so it is left as it is and not
    // moved to the bound.
    QTest::newRow("below the range within vsn") << 0.999999995 << 1.0 << 2.0 << 1e-8 << 0.999999995;
    QTest::newRow("above the range") << 3.0 << 1.0 << 2.0 << 1e-8 << 2.0;
    QTest::newRow("above the range within vsn") << 2.000000005 << 1.0 << 2.0 << 1e-8 << 2.000000005;
    QTest::newRow("zero below the range") << 0.0 << 1.0 << 2.0 << 1e-8 << 1.0;
    // The bounds lie 1e-9 apart, less than the vsn of 1e-8, so they count as equal and 5 is not
    // clamped.
    QTest::newRow("range narrower than vsn is off") << 5.0 << 1.0 << 1.000000001 << 1e-8 << 5.0;
    QTest::newRow("reversed range sends low to min") << 5.0 << 10.0 << 0.0 << 1e-8 << 10.0;
    QTest::newRow("reversed range sends high to max") << 20.0 << 10.0 << 0.0 << 1e-8 << 0.0;
    QTest::newRow("vsn 0 keeps tiny values") << 1e-20 << 0.0 << 10.0 << 0.0 << 1e-20;
    // Equal bounds usually switch the range off, but their difference of 0 is not less than a vsn
    // of 0, so here the range applies and 7 becomes 0.
    QTest::newRow("vsn 0 activates the empty range") << 7.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("vsn 0 clamps to the range") << 11.0 << 0.0 << 10.0 << 0.0 << 10.0;
    // Infinity is accepted as a value while the bounds are finite: it passes through without a
    // range and goes to the bound with one.
    QTest::newRow("infinity without range") << infinity << 0.0 << 0.0 << 1e-8 << infinity;
    QTest::newRow("minus infinity without range") << -infinity << 0.0 << 0.0 << 1e-8 << -infinity;
    QTest::newRow("infinity to max") << infinity << 0.0 << 10.0 << 1e-8 << 10.0;
    QTest::newRow("minus infinity to min") << -infinity << 0.0 << 10.0 << 1e-8 << 0.0;
    // The exact difference 1 + 2^-60 exceeds vsn 1 but rounds to 1 in double precision.
    QTest::newRow("difference in extended precision")
        << 1.0 << -10.0 << -0x1p-60 << 1.0 << -0x1p-60;
}

void TestNumericRange::snapsToRange()
{
    QFETCH(double, x);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, vsn);
    QFETCH(double, snapped);

    // Exact comparison: QCOMPARE would take 1e-20 and 0 as equal.
    const double result = snapToRange(x, min, max, vsn);
    // Comparing the bits also tells 0.0 from -0.0, so a value snapped to zero must be plus zero.
    // The 17 digits in the message are enough to tell any two doubles apart.
    QVERIFY2(std::bit_cast<quint64>(result) == std::bit_cast<quint64>(snapped),
             qPrintable(QString::number(result, 'g', 17)));
}

void TestNumericRange::snapRefusesNan_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    QTest::newRow("NaN without range") << notANumber << 0.0 << 0.0;
    QTest::newRow("NaN with range") << notANumber << 0.0 << 10.0;
    // No argument is NaN here, but infinity minus infinity is, so the comparison with the bound
    // has no answer and must raise the error.
    QTest::newRow("infinite range meets infinity") << infinity << -infinity << infinity;
    // The width of the range is itself infinity minus infinity, so even the plain value 1 is
    // refused.
    QTest::newRow("both bounds infinite alike") << 1.0 << infinity << infinity;
}

void TestNumericRange::snapRefusesNan()
{
    QFETCH(double, x);
    QFETCH(double, min);
    QFETCH(double, max);

    QVERIFY_THROWS_EXCEPTION(TInvalidOpError, snapToRange(x, min, max, 1e-8));
}

void TestNumericRange::vsnFollowsPrecision()
{
    // Precision 0 gives a tolerance of 0, with which snapToRange keeps even 1e-20.
    QCOMPARE(vsnForPrecision(0), 0.0);
    // The expected value is parsed from text such as "1e-3", which gives the double nearest to
    // that power of ten without the rounding that repeated division would add.
    for (int p = 1; p <= 15; ++p)
        QCOMPARE(vsnForPrecision(p), QByteArray("1e-" + QByteArray::number(p)).toDouble());
}

QTEST_GUILESS_MAIN(TestNumericRange)
#include "tst_numericrange.moc"
