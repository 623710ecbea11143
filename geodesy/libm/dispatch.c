/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Picks, once, the build of each function for the processor the program runs on, by the
   same rule as the C library of Debian 12 picks its own: with FMA and AVX2 the fused
   multiply-add build, with FMA4 the FMA4 build, otherwise the plain SSE2 build (an AVX-only
   processor gets the same bits from it). So a given processor gives the same results from
   these functions on Linux and on Windows, and the same as the C library gives on Linux. */
#include "geodesy/libm/libm.h"

typedef double (*unary)(double);
typedef double (*binary)(double, double);

#define VARIANTS(name, type, ...)                                                          \
    type vantorel_libm_##name##_sse2(__VA_ARGS__);                                        \
    type vantorel_libm_##name##_fma(__VA_ARGS__);                                         \
    type vantorel_libm_##name##_fma4(__VA_ARGS__);

VARIANTS(sin, double, double)
VARIANTS(cos, double, double)
VARIANTS(atan, double, double)
VARIANTS(pow, double, double, double)

enum { plain, fused, fused4 };

static int kind(void) {
    static int found = -1;
    if (found < 0) {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2")) {
            found = fused;
        } else if (__builtin_cpu_supports("fma4")) {
            found = fused4;
        } else {
            found = plain;
        }
    }
    return found;
}

#define PICK(name)                                                                         \
    (kind() == fused ? vantorel_libm_##name##_fma                                          \
                     : kind() == fused4 ? vantorel_libm_##name##_fma4 : vantorel_libm_##name##_sse2)

static unary sinFn, cosFn, atanFn;
static binary powFn;

static void pick(void) {
    sinFn = PICK(sin);
    cosFn = PICK(cos);
    atanFn = PICK(atan);
    powFn = PICK(pow);
}

/* Runs before main, on Linux and on Windows: after that the pointers only are read, from
   any thread. */
__attribute__((constructor)) static void pickAtStart(void) { pick(); }

double vantorel_sin(double x) { return sinFn(x); }
double vantorel_cos(double x) { return cosFn(x); }
double vantorel_atan(double x) { return atanFn(x); }
double vantorel_pow(double x, double y) { return powFn(x, y); }

int vantorel_libm_kind(void) { return kind(); }
