/* SPDX-License-Identifier: GPL-3.0-or-later */
/* vantorel_atan: the GNU C Library's arctangent under our name. */
#include "geodesy/libm/libm.h"
#define __atan vantorel_atan
#include "s_atan.c"
