// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export_values.h"

#include "export/formats.h"
#include "export/line_name.h"
#include "geodesy/joined.h"
#include "solver/line_shapes.h"

namespace vantorel::cli {

// Wraps the readers of a corridor width and a line name so that each refusal names the answer it
// is about and ends with a full stop.
Result<double> corridorWidthOf(std::string_view text) {
    const Result<double> width = readCorridorWidthFeet(text);
    if (!width) {
        return refused(joined({"Corridor width: ", width.refusal().message, "."}));
    }
    // Text that reads as a number can still be out of range: 0 is refused, the maximum itself is
    // allowed.
    if (!isCorridorWidth(*width)) {
        return refused(joined({"Corridor width: ", quoted(text),
                               " is no width; give the total width in feet, more than 0 and at most ",
                               std::to_string(static_cast<int>(kMaxCorridorWidthFt)), "."}));
    }
    return *width;
}

Result<std::string> lineNameOf(std::string_view text, bool latin1Only) {
    Result<std::string> name = readLineName(text, latin1Only);
    if (!name) {
        return refused(joined({"Name of the line: ", name.refusal().message, "."}));
    }
    return name;
}

}  // namespace vantorel::cli
