/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The arctangent, compiled for one kind of processor (see CMakeLists.txt). */
#define __atan vantorel_libm_atan_sse2
#include "s_atan.c"
