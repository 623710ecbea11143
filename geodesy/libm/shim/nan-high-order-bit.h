/* SPDX-License-Identifier: GPL-3.0-or-later */
/* x86-64 marks a quiet NaN by the high bit of its fraction being set. */
#define HIGH_ORDER_BIT_IS_SET_FOR_SNAN 0
