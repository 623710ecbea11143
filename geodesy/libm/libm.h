/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VANTOREL_LIBM_H
#define VANTOREL_LIBM_H
/* Sine, cosine, arctangent and power of 64-bit floats that give the same bits on every
   platform and processor the program is built for: the GNU C Library's own code (Debian 12,
   version 2.36, in third_party/glibc-libm), built into the program once, without fused
   multiply-adds, instead of taken from the system's library. Windows' runtime library gives
   other last bits, and so does the GNU C Library's own build for processors with FMA, and a
   last bit can decide a text. */
#ifdef __cplusplus
extern "C" {
#endif
double vantorel_sin(double radians);
double vantorel_cos(double radians);
double vantorel_atan(double x);
double vantorel_pow(double base, double exponent);
#ifdef __cplusplus
}
#endif
#endif
