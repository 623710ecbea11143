/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Nothing of this library-internal header is needed: see prefix.h. */
