// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a number in the JSON files, standard library only (and {fmt} where the
// standard library cannot write a double).
#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// Appends `value` as Qt 6's QJsonDocument writes a double, never through the locale:
// - NaN and the infinities as null (JSON has no form for them);
// - a whole number from -2^53 to 2^53 as an integer: 100000, 9007199254740992, and -0 as 0;
// - any other value by its shortest digits that read back as the same double, laid out
//   plain (0.1, 0.001, 0.000123, 18446744073709552000) or with an exponent of at least two
//   digits (1e-07, 5e-04, 1e+16, 1e+21, 1.5e+300, 5e-324), whichever is shorter; plain
//   when both have the same length.
void appendJsonNumber(std::string& out, double value);

// Appends `value` as Qt 6's QJsonDocument writes an integer: every digit, 9007199254740993
// included.
void appendJsonInteger(std::string& out, std::int64_t value);

}  // namespace vantorel
