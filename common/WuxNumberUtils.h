#pragma once

#include "WuxCommonExport.h"

// Small numeric tests and roundings shared by every library. The zero and
// infinity conventions are those of WuxConstants.h.

// True when |a| is at most tol.
WUXCOMMON_API bool zero(double a, double tol);
// True when |x| is 1e8 or more: the magnitude that stands for infinity.
WUXCOMMON_API bool infinity(double x);
// True for NaN only; infinities are numbers.
WUXCOMMON_API bool notNumber(double x);
// a truncated toward zero, plus one when b is not zero. Values beyond the int
// range are held at its ends; NaN gives 0 (plus one).
WUXCOMMON_API int Trunc_tol(double a, double b);
WUXCOMMON_API double max(double a, double b);
WUXCOMMON_API double sqr(double x);
// -1.0 for a negative x, else 1.0 (zero gives 1.0).
WUXCOMMON_API double sign(double x);
// The truncating remainder of x / y, with the sign of x. A zero divisor, and
// INT_MIN divided by -1, give 0 instead of trapping.
WUXCOMMON_API int rem(int x, int y);
// x rounded to the nearest whole number, halves rounded down (2.5 gives 2,
// -2.5 gives -3); magnitudes of 2^52 and more are already whole.
WUXCOMMON_API double ftoi(double x);
// False only when one value is strictly negative and the other strictly
// positive; a zero matches either sign.
WUXCOMMON_API bool sameSign(double a, double b);
