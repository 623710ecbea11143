// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every export reads from the fields and asks of the user: the field texts, the two
// heights, the length. Standard library only: texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "solver/line_solution.h"

namespace vantorel {

// The export takes a line's texts as LineTexts (solver/line_solution.h), as the window holds
// them (UTF-8).

// The two answers about heights: feet above mean sea level.
struct Heights {
    double minimumFt = 0.0;      // any value but 0
    std::int16_t maximumFt = 0;  // -32768 to 32767, not 0
};

// The minimum height as one prompt's answer: a number of feet MSL as the typed-text reader
// reads a height ("1500", "1500 ft MSL"). No height (empty: the prompt is asked again) for an
// empty answer or 0; refused, with the reason, for a text that is no height in feet MSL
// (grouping, AGL, a flight level, another unit, words).
Result<std::optional<double>> readMinimumHeight(std::string_view answer);

// The maximum height: read the same way, then rounded to the nearest integer with halves to
// even (2.5 gives 2, 3.5 gives 4). No height for an empty answer or one that rounds to 0;
// refused outside -32768 to 32767.
Result<std::optional<std::int16_t>> readMaximumHeight(std::string_view answer);

// The maximum height as above, and refused when it lies below the minimum already given; when
// only the rounding to whole feet puts it below, the refusal says so.
Result<std::optional<std::int16_t>> readMaximumHeight(std::string_view answer, double minimumFt);

// One height where nobody can be asked again (a command line, a batch row, the page): a height
// that reads as 0 is refused as well ("Minimum finish height: "0" reads as 0 feet; give a
// height other than 0."). The refusal's answer is the height's.
Result<double> readGivenMinimumHeight(std::string_view minimum);
Result<std::int16_t> readGivenMaximumHeight(std::string_view maximum);

// Both heights so given, the maximum checked against the minimum: the refusal's answer says
// which of the two was refused (MinimumHeight or MaximumHeight).
Result<Heights> readGivenHeights(std::string_view minimum, std::string_view maximum);

// A maximum below the minimum leaves no height to finish at: the refusal of the pair, naming
// both heights, or nothing when the maximum is at least the minimum (equal heights are
// allowed). Every export checks it, whichever way the heights were read.
Result<void> checkHeightOrder(const Heights& heights);

// The length in feet of the length field, read as Calculate reads it (the same in every
// locale), or refused with a message that names the field.
Result<double> readLengthFeet(std::string_view text);

// What can make the field texts unwritable, checked before anything is asked or opened: a
// length that readLengthFeet refuses, and characters that the file's 8-bit text (ISO 8859-1)
// cannot hold or that would break its lines.
Result<void> checkFields(const LineTexts& fields);

// checkFields without the length: the characters alone.
Result<void> checkFieldCharacters(const LineTexts& fields);

// How a line is written beside its texts and heights: its name (as readLineName reads it; the
// name nobody gave keeps every file as it ever was) and, for OpenAir, the total width of a
// corridor in feet.
struct ExportOptions {
    std::string name = "VANTOREL";
    std::optional<double> corridorWidthFt;
};

// The line's name as every face asks it (readLineName), refused as "Name of the line: ...".
Result<std::string> readLineNameAnswer(std::string_view typed, bool latin1Only);

// The name checked as readLineName checks it for the file (a refusal names the name).
Result<void> checkLineName(std::string_view name, bool latin1Only);

}  // namespace vantorel
