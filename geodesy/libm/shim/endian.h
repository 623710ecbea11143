/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The word order of a 64-bit float, which the tables of third_party/glibc-libm need: x86-64
   is little endian, on Linux and on Windows. */
#ifndef VANTOREL_LIBM_ENDIAN_H
#define VANTOREL_LIBM_ENDIAN_H
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "only little-endian targets are supported"
#endif
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
#endif
