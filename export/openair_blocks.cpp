// SPDX-License-Identifier: GPL-3.0-or-later
// OpenAir's airspaces, as its readers take them apart.

#include "core/joined.h"
#include "export/airspace_blocks.h"
#include "export/airspace_lines.h"

namespace vantorel {

namespace {

// The command of a line ("AC", "V", "DP", in capitals), or nothing when the line is no command:
// one or two letters, then a blank or nothing.
std::string_view commandOf(std::string_view text, char (&buffer)[2]) {
    std::size_t letters = 0;
    while (letters < text.size() && letters < 3 && isLetter(text[letters])) {
        ++letters;
    }
    if ((letters != 1 && letters != 2) || (letters < text.size() && text[letters] != ' ' && text[letters] != '\t')) {
        return {};
    }
    for (std::size_t i = 0; i < letters; ++i) {
        buffer[i] = upperAscii(text[i]);
    }
    return {buffer, letters};
}

bool isComment(std::string_view text) { return text.starts_with('*') || text.starts_with('#'); }

// Whether the block is the airspace that the OpenAir writer writes for a line: its six
// comments right above AC, AC UNC and AY CTR (or the older AC CTR alone), AN, AL, AH and the
// ring's DP lines, and nothing else.
void markWritten(const std::vector<FileLine>& lines, AirspaceBlock& block) {
    const std::size_t k = block.keyLine;
    if (k < 6 || block.name.empty()) {
        return;
    }
    const auto is = [&](std::size_t i, std::string_view want) { return lines[i].text == want; };
    const auto begins = [&](std::size_t i, std::string_view head) { return lines[i].text.starts_with(head); };
    if (!(is(k - 6, joined({"* ", block.name, " finish line"})) && begins(k - 5, "* Centre ") &&
          begins(k - 4, "* Endpoint 1 ") && begins(k - 3, "* Endpoint 2 ") && begins(k - 2, "* Length ") &&
          begins(k - 1, "* Points: "))) {
        return;
    }
    std::size_t at = k + 1;
    if (is(k, "AC UNC") && at <= block.lastLine && is(at, "AY CTR")) {
        ++at;
    } else if (!is(k, "AC CTR")) {
        return;
    }
    if (at + 2 > block.lastLine || !is(at, joined({"AN ", block.name})) || !begins(at + 1, "AL ") ||
        !begins(at + 2, "AH ")) {
        return;
    }
    at += 3;
    if (block.lastLine < at || block.lastLine + 1 - at < 3) {
        return;
    }
    for (std::size_t i = at; i <= block.lastLine; ++i) {
        if (!begins(i, "DP ")) {
            return;
        }
    }
    block.writtenFrom = k - 6;
    block.writtenTo = block.lastLine;
}

std::string notOpenAir(std::size_t line, std::string_view text, std::string_view why) {
    return joined({lineNamed(line), " (", shownLine(text), ") ", why, ", so the file is no OpenAir file"});
}

}  // namespace

Result<AirspaceBlocks> readOpenAirBlocks(std::string_view file) {
    AirspaceBlocks read = blocksToRead(file);
    const std::vector<FileLine>& lines = read.text.lines;
    std::vector<AirspaceBlock>& blocks = read.blocks;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t above = kNone;
    bool anyAy = false;
    std::size_t blanksBetween = 0;  // blank lines between two airspaces
    std::size_t pairs = 0;
    std::size_t blanksSinceLast = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = trimmedLine(lines[i].text);
        if (text.empty()) {
            above = kNone;
            ++blanksSinceLast;
            continue;
        }
        if (isComment(text)) {
            if (above == kNone) {
                above = i;
            }
            continue;
        }
        char buffer[2];
        const std::string_view command = commandOf(text, buffer);
        if (command.empty()) {
            return refused(notOpenAir(i, text, "is neither an OpenAir command nor a comment (* or #)"));
        }
        if (command == "AC") {
            if (!blocks.empty()) {
                ++pairs;
                blanksBetween += blanksSinceLast > 0 ? 1 : 0;
            }
            AirspaceBlock block;
            block.firstLine = above == kNone ? i : above;
            block.keyLine = i;
            blocks.push_back(block);
        } else if (blocks.empty()) {
            // The pen and the brush may be set before any airspace; nothing else may.
            if (command != "SP" && command != "SB") {
                return refused(notOpenAir(i, text, "comes before the first airspace (AC)"));
            }
            above = kNone;
            continue;
        } else if (command == "AN" && blocks.back().name.empty()) {
            blocks.back().name = trimmedLine(text.substr(2));
            blocks.back().nameLine = i;
        } else if (command == "AY") {
            anyAy = true;
        }
        blocks.back().lastLine = i;
        blanksSinceLast = 0;
        above = kNone;
    }
    read.blocksCarryEnd = false;
    read.withoutAy = !blocks.empty() && !anyAy;
    // Blank lines between airspaces, as most of the file's airspaces are set apart; a file of
    // one airspace gets one.
    read.blankBetween = pairs == 0 || blanksBetween * 2 >= pairs;
    for (AirspaceBlock& block : blocks) {
        markWritten(lines, block);
    }
    return read;
}

}  // namespace vantorel
