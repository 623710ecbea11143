/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VANTOREL_LIBM_H
#define VANTOREL_LIBM_H
/* Sine, cosine, arctangent and power of 64-bit floats that give the same bits on every
   platform the program is built for: the GNU C Library's own code (Debian 12, version
   2.36), built into the program instead of taken from the system's library. Windows'
   runtime library gives other last bits, and a last bit can decide a text. */
#ifdef __cplusplus
extern "C" {
#endif
double vantorel_sin(double radians);
double vantorel_cos(double radians);
double vantorel_atan(double x);
double vantorel_pow(double base, double exponent);
/* Which build of the functions this processor runs: 0 SSE2, 1 FMA with AVX2, 2 FMA4. */
int vantorel_libm_kind(void);
#ifdef __cplusplus
}
#endif
#endif
