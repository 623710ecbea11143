// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vantorel {

// Reads the number a typed text begins with: leading blanks and tabs skipped, an optional
// sign, then digits with at most one full stop. Reading stops at the first character that
// cannot continue the number (so "1E3" is 1 and "3300 ft" is 3300). A text with no digit
// there reads as 0. Never fails; a run of digits too large for a double reads as infinity.
double leadingNumber(std::string_view text);

// True when leadingNumber(text) took at least one digit.
bool beginsWithNumber(std::string_view text);

}  // namespace vantorel
