// SPDX-License-Identifier: MIT
#include "toolkit/core/numericrange.h"

#include "toolkit/core/errors.h"

// C++
#include <array>
#include <cmath>

namespace {

// The comparisons of the snap, which fail on a NaN as the platform's invalid-operation trap
// would; the hardware traps themselves stay off.
bool isLess(long double a, long double b)
{
    // Every comparison with a NaN yields false, so without this test a NaN x would pass through
    // snapToRange unchanged.
    if (std::isnan(a) || std::isnan(b))
        throw TInvalidOpError();
    return a < b;
}

} // namespace

qint32 clampToRange(qint32 value, qint32 min, qint32 max)
{
    if (min == max)
        return value;
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

double snapToRange(double x, double min, double max, double vsn)
{
    const long double threshold = vsn;
    // A width equal to vsn still counts as active. With vsn 0 even min == max is a range, and x is
    // pinned to it, unlike in clampToRange.
    const bool rangeActive = !isLess(std::fabs(static_cast<long double>(max) - min), threshold);
    if (rangeActive && isLess(static_cast<long double>(x) - min, -threshold))
        return min;
    // With max 10 and vsn 0.01, 10.02 becomes 10 but 10.005 stays as it is.
    if (rangeActive && isLess(threshold, static_cast<long double>(x) - max))
        return max;
    if (isLess(std::fabs(static_cast<long double>(x)), threshold))
        return 0.0;
    return x;
}

double vsnForPrecision(int precision)
{
    static constexpr std::array<double, 16> table = {
        0.0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
        1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
    };
    Q_ASSERT(precision >= 0 && precision < int(table.size()));
    // Q_ASSERT is compiled out of release builds, so the index is bounded as well: 20 gives 1e-15,
    // -3 gives 0.
    return table[std::size_t(qBound(0, precision, int(table.size()) - 1))];
}
