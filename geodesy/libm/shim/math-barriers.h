/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "../../../third_party/glibc-libm/math-barriers.h"
