// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geodesy/libm/libm.h"

// The elementary functions of the engine. Every sine, cosine, arctangent and power that the
// line's numbers depend on goes through here, so that the Linux and the Windows builds give
// the same bits: a last bit can decide a text (a length just under the shortest line, a
// thousandth of a minute), and Windows' own runtime library differs from Linux's in the last
// bits of all four. These are the GNU C Library's own functions built into the program
// without fused multiply-adds (geodesy/libm/), so they give exactly what the system library
// gives on a processor without FMA, on every processor.
namespace vantorel::math {

// Radians in, 64-bit.
inline double sin(double radians) { return vantorel_sin(radians); }
inline double cos(double radians) { return vantorel_cos(radians); }
// Radians out, strictly between -pi/2 and pi/2.
inline double atan(double x) { return vantorel_atan(x); }

// A square as the power 2: the product of the number with itself, which is the correctly
// rounded power and what the optimising compiler has always made of pow(x, 2).
inline double square(double x) { return x * x; }
// A square root as the power 0.5, through the power function (not sqrt): the last bits
// follow it.
inline double squareRoot(double x) { return vantorel_pow(x, 0.5); }

}  // namespace vantorel::math
