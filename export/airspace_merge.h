// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Adding a line to a contest's own airspace file: its block is put in place of the block of
// the same name, or after the last byte, and every other byte of the file (its line ends, its
// comments, its other airspaces, a byte order mark) stays as it was. Standard library only.

#include <string>
#include <string_view>

#include "export/formats.h"
#include "geodesy/result.h"

namespace vantorel {

struct MergedFile {
    std::string bytes;
    bool replaced = false;  // a block of that name was there and is replaced
};

// The file `existing` with the line's `block` (its file in `format`, the keyword file or
// OpenAir, as the export builds it) added, or in place of the block named `name`. Refused,
// with the reason, when the file's blocks cannot be told apart in that format: the keyword
// file's blocks run from "INCLUDE = YES" to "End" with only comments and blank lines between
// them; OpenAir's airspaces begin at "AC" lines, with comments ("*") and blank lines before
// the first; a name given to two blocks is refused too, since either could be meant.
Result<MergedFile> mergeIntoAirspaceFile(std::string_view existing, ExportFormat format, std::string_view name,
                                         std::string_view block);

}  // namespace vantorel
