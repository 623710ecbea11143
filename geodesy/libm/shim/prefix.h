/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Included before every file of third_party/glibc-libm. Those files are the GNU C Library's
   own sine, cosine, arctangent and power functions, copied unchanged; this header and the small
   headers beside it stand in for the library-internal headers they include, so that they compile
   outside that library, on Linux and on Windows alike, and give the same bits there.

   Every internal name is given a prefix of ours, so nothing here can clash with the C
   library the program is linked against. */
#ifndef VANTOREL_LIBM_PREFIX_H
#define VANTOREL_LIBM_PREFIX_H

#define __sincostab vantorel_libm_sincostab
#define __branred vantorel_libm_branred
#define __exp_data vantorel_libm_exp_data
#define __pow_log_data vantorel_libm_pow_log_data
#define __math_oflow vantorel_libm_math_oflow
#define __math_uflow vantorel_libm_math_uflow
#define __math_may_uflow vantorel_libm_math_may_uflow
#define __math_divzero vantorel_libm_math_divzero
#define __math_invalid vantorel_libm_math_invalid
#define __math_check_oflow vantorel_libm_math_check_oflow
#define __math_check_uflow vantorel_libm_math_check_uflow
#define __math_err_uflow vantorel_libm_math_err_uflow
#define __math_err_oflow vantorel_libm_math_err_oflow

/* The power function (and dla.h's exact products) take a fused multiply-add where the target
   has a fast one (-mfma, -march=native, AArch64). The plain path, which every target has, is
   the one that gives the same bits everywhere. */
#undef __FP_FAST_FMA

/* The GNU C Library's own compiler shortcuts. */
#define attribute_hidden
#ifndef __always_inline
#define __always_inline __inline __attribute__((__always_inline__))
#endif
#define __glibc_likely(cond) __builtin_expect((cond), 1)
#define __glibc_unlikely(cond) __builtin_expect((cond), 0)

/* errno for a sine or cosine of an infinity, as the library sets it. */
#include <errno.h>
#define __set_errno(e) (errno = (e))

/* The program always computes in the default rounding mode, round to nearest, so the
   library's switch into that mode for the length of a call changes nothing. */
#define SET_RESTORE_ROUND_53BIT(mode) ((void)0)
#define SET_RESTORE_ROUND(mode) ((void)0)

/* The symbol aliases that publish the functions under their standard names; ours are
   reached only through the names given in the wrappers. */
#define libm_alias_double(from, to)
#define libm_alias_double_other(from, to)
#define libm_alias_finite(from, to)
#define strong_alias(from, to)
#define versioned_symbol(lib, local, symbol, version)

#endif
