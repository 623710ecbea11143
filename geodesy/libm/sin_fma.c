/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The sine and cosine, compiled for one kind of processor (see CMakeLists.txt). */
#define __sin vantorel_libm_sin_fma
#define __cos vantorel_libm_cos_fma
#include "s_sin.c"
