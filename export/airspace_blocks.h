// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The airspaces of a keyword file or an OpenAir file as their readers take them apart: where
// each block begins and ends, its name, and whether it is a line that Vantorel wrote. The
// readers look at the file's lines only; every byte stays where it is, so that a line can be
// added to the file or put in place of its own earlier block and nothing else changes.
// Standard library only.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vantorel {

// One line of the file: where it begins, its text without its line end, and where the next
// line begins.
struct FileLine {
    std::size_t begin = 0;
    std::string_view text;
    std::size_t next = 0;
};

// The file cut into lines, and how it writes them.
struct AirspaceText {
    std::vector<FileLine> lines;  // a byte order mark is no part of the first line
    bool utf8 = false;            // a byte order mark, or UTF-8 beyond ASCII; else 8-bit (ISO 8859-1)
    std::string_view lineEnd;     // that of its last line that has one; CR LF when none has
};

AirspaceText airspaceText(std::string_view file);

// One airspace of the file. Line numbers are indexes into AirspaceText::lines (0 is line 1).
struct AirspaceBlock {
    std::string_view name;      // TITLE= or AN, as the file holds it; empty when none
    std::size_t firstLine = 0;  // its first line: the comments (and INCLUDE lines) right above it
    std::size_t keyLine = 0;    // the TYPE=, TITLE= or AC line that begins it
    std::size_t nameLine = 0;   // the TITLE= or AN line, when it has a name
    std::size_t lastLine = 0;   // its last element (End not counted)
    // The keyword file's End right after it, when the file's blocks each carry their own; the
    // one End of a file that ends all its blocks at once belongs to the file, not to its last.
    std::optional<std::size_t> endLine;
    // The keyword file's INCLUDE=NO line that leaves it out of what readers load.
    std::optional<std::size_t> leftOutBy;
    // The lines Vantorel wrote, first and last (its End included), when the block is a line
    // of Vantorel's: its own comments, its heights and its two points (OpenAir: its ring), and
    // nothing else.
    std::optional<std::size_t> writtenFrom, writtenTo;
};

struct AirspaceBlocks {
    AirspaceText text;
    std::vector<AirspaceBlock> blocks;
    // The keyword file: whether a block added to it carries its own End, and the file's one
    // End after its last block, before which a block is added, when the file has that form.
    bool blocksCarryEnd = true;
    std::optional<std::size_t> finalEnd;
    // OpenAir: whether its airspaces leave out AY (the older form, "AC CTR"), and whether they
    // are set apart by a blank line.
    bool withoutAy = false;
    bool blankBetween = true;
};

// The file cut into lines, with room for its blocks: where both readers begin.
AirspaceBlocks blocksToRead(std::string_view file);

// The keyword file's blocks: a block begins at TYPE= or TITLE= (a second TYPE= or TITLE=
// once the block has its own, or once it has a POINT=, CIRCLE or arc, begins the next one) and
// ends where the next block, or an End, begins; INCLUDE=NO and INCLUDE=YES between blocks turn
// loading off and on. Refused, naming the line, when a line is neither a comment ("#"), nor a
// keyword (KEY=value, CIRCLE and the arcs with their values, End), or when an element stands
// outside every block.
Result<AirspaceBlocks> readKeywordBlocks(std::string_view file);

// OpenAir's airspaces: each begins at AC, with the comments ("*" or "#") right above it, and
// runs to its last command. Refused, naming the line, when a line is neither a command (one or
// two letters, then a blank or nothing) nor a comment, or when a command of an airspace comes
// before the first AC.
Result<AirspaceBlocks> readOpenAirBlocks(std::string_view file);

}  // namespace vantorel
