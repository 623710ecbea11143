/* SPDX-License-Identifier: GPL-3.0-or-later */
/* x86-64 computes 64-bit floats in 64 bits (SSE2): there is no excess precision to drop. */
#define math_narrow_eval(x) (x)
