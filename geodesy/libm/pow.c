/* SPDX-License-Identifier: GPL-3.0-or-later */
/* vantorel_pow: the GNU C Library's power function under our name. */
#include "geodesy/libm/libm.h"
#define __pow vantorel_pow
#include "e_pow.c"
