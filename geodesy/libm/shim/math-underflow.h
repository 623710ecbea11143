/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The library raises the underflow flag for tiny results; the program never reads the
   floating-point flags, and the value returned is the same either way. */
#define math_check_force_underflow(x) ((void)0)
#define math_check_force_underflow_nonneg(x) ((void)0)
