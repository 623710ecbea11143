// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Adding a line to a contest's own airspace file: its block is put in place of the block that
// Vantorel wrote for a line of the same name, or after the file's last airspace, and every
// other byte of the file (its line ends, its comments, its other airspaces, a byte order mark)
// stays as it was. Standard library only.

#include <string>
#include <string_view>

#include "core/result.h"
#include "export/formats.h"

namespace vantorel {

struct MergedFile {
    std::string bytes;
    bool replaced = false;  // a line of that name that Vantorel wrote was there and is replaced
};

// Whether `existing` reads as an airspace file in `format` (the keyword file or OpenAir): the
// refusal says at which line reading stopped and why (see airspace_blocks.h).
Result<void> checkAirspaceFile(std::string_view existing, ExportFormat format);

// The file `existing` with the line's `block` (its file in `format`, the keyword file or
// OpenAir, as the export builds it) added, or in place of the line named `name` that Vantorel
// wrote. The block takes the file's line ends and its text (UTF-8 where the file is UTF-8);
// in a keyword file it is added before the End that ends every block, and carries an End of
// its own only where the file's blocks carry theirs; in OpenAir it takes the file's blank line
// between airspaces, and leaves out AY where the file's airspaces do. Refused, with the reason
// and the lines, when the file is no airspace file of that format, when another airspace of
// that name is there (one Vantorel did not write, or one that INCLUDE=NO leaves out), and when
// the name stands on two airspaces, since either could be meant.
Result<MergedFile> mergeIntoAirspaceFile(std::string_view existing, ExportFormat format, std::string_view name,
                                         std::string_view block);

}  // namespace vantorel
