// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name of a line in its files: the keyword file's TITLE=, OpenAir's AN, the names of the
// placemarks, waypoints and features, the CUP codes. Two lines of a contest in one navigation
// unit are told apart by it. Standard library only.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "core/result.h"

namespace vantorel {

// The name of a line nobody named: every file without a name is the same bytes as ever.
inline constexpr std::string_view kDefaultLineName = "VANTOREL";

inline constexpr std::size_t kMostLineNameCharacters = 40;

// A name as typed (UTF-8), for a file that holds 8-bit text only (`latin1Only`: the keyword
// file and OpenAir) or UTF-8: blanks around it are not part of it; it is 1 to 40 characters,
// none a line break or another control character, and each one the file can carry. Refused
// with the reason otherwise.
Result<std::string> readLineName(std::string_view typed, bool latin1Only);

// The start of a line's CUP codes (VTE1, VTC, VTE2, VTS1, VTS2 for the name nobody gave): the
// initials of the name's words in capitals, up to four, or its first four letters and digits
// when it has one word; "L" when it has none. Numbered on ("CA2") until every code of the line
// is one that `used` does not hold yet; the line's five codes are then added to `used`, so
// that every code of a file is its own.
std::string cupCodePrefix(std::string_view name, std::set<std::string>& used);

// The five codes a prefix gives, in the order of the line's points: endpoint 1, the centre,
// endpoint 2, then the two whole-second points.
std::string cupCode(std::string_view prefix, std::size_t point);

}  // namespace vantorel
