// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>

// The range rules of the two numeric controls, apart from the widgets so that every front end
// shows a value the same way.

// value held inside min..max; no range when min equals max. The lower bound is tested first,
// so a range with min > max sends values below min to min and all others to max.
qint32 clampToRange(qint32 value, qint32 min, qint32 max);

// x snapped as the float edit snaps it: the range is active when |max - min| >= vsn; outside it
// by more than vsn x becomes the bound (lower tested first); otherwise a magnitude below vsn
// becomes 0. The differences are formed in extended precision. Any comparison that meets a NaN
// throws TInvalidOpError.
double snapToRange(double x, double min, double max, double vsn);

// The float edit's threshold for a precision of 0 to 15 significant digits: 0 for 0, otherwise
// the double nearest to 10^-precision. Callers pass only precisions in that span.
double vsnForPrecision(int precision);
