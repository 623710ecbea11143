// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "geodesy/result.h"

namespace vantorel::cli {

// The values that export and export --batch read beside the line, each refused in the form
// every refusal has: "Field: "text": what is wrong; what to type.".

// A corridor's total width in feet (--corridor, the batch's corridor column): a length, more
// than 0 and at most kMaxCorridorWidthFt.
Result<double> corridorWidthOf(std::string_view text);

// The line's name in the file (--title, the batch's name column), as readLineName reads it.
Result<std::string> lineNameOf(std::string_view text, bool latin1Only);

// --output given as the empty text.
inline constexpr std::string_view kEmptyOutputMessage =
    "Output path: the path is empty; give a file path, or leave --output out for standard output.";

}  // namespace vantorel::cli
