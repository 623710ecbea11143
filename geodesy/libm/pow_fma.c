/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The power function, compiled for one kind of processor (see CMakeLists.txt). */
#define __pow vantorel_libm_pow_fma
#include "e_pow.c"
