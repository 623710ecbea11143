/* SPDX-License-Identifier: GPL-3.0-or-later */
/* vantorel_sin and vantorel_cos: the GNU C Library's sine and cosine under our names. */
#include "geodesy/libm/libm.h"
#define __sin vantorel_sin
#define __cos vantorel_cos
#include "s_sin.c"
