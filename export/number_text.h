// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantorel {

// The number texts of every file: the same bytes whatever the user's regional settings or the C
// library's locale, so that a reader never takes a decimal comma for another number.

// The shortest decimal text with at most 15 significant digits (rounded to 15 where the value
// has more), a full stop as the decimal mark, no digit grouping, no trailing zeros after the
// mark and no mark for a whole number, "0" before the mark below 1, a leading "-" when negative;
// 0 and -0 are "0". Magnitudes from 1e15 up and below 1e-15 take an exponent ("1e+15",
// "2.5e-16"); infinities are "inf" and "-inf", and not-a-number "nan".
std::string numberText(double value);

// The value rounded to `decimals` places (0 to 17), written with exactly that many after a
// full stop, as printf's %.Nf writes it in the C locale ("-76.901767", "0.000000").
std::string fixedText(double value, int decimals);

}  // namespace vantorel
