// SPDX-License-Identifier: GPL-3.0-or-later
// The keyword file's blocks, as navigation software reads them.

#include <array>

#include "core/joined.h"
#include "export/airspace_blocks.h"
#include "export/airspace_lines.h"

namespace vantorel {

namespace {

// What a line of the keyword file is.
enum class Kind { Blank, Comment, Type, Title, Include, End, Shape, Element, Unknown };

// What classify makes of one line. The default kind is Unknown, so an empty initializer means a
// line that was not recognised. The value is a view and owns no text, so it must not outlive the
// file's text.
struct KeywordLine {
    Kind kind = Kind::Unknown;
    std::string_view value;  // after "=", trimmed
};

// The hyphen counts as part of a word so that ANTI-CLOCKWISE is read as one keyword.
bool isWordChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

// Splits the line into its leading run of word characters and the rest, and lets the rest decide.
// With "=" next it is KEY=value; in "CIRCLE RADIUS=5" the rest begins with RADIUS, so the line
// falls through to the shape keywords.
KeywordLine classify(std::string_view raw) {
    const std::string_view text = trimmedLine(raw);
    if (text.empty()) {
        return {Kind::Blank, {}};
    }
    if (text.front() == '#') {
        return {Kind::Comment, {}};
    }
    std::size_t word = 0;
    while (word < text.size() && isWordChar(text[word])) {
        ++word;
    }
    const std::string_view key = text.substr(0, word);
    const std::string_view rest = trimmedLine(text.substr(word));
    // A line that starts with some other character, such as "=", has no key and stays Unknown, for
    // which readKeywordBlocks refuses the file.
    if (key.empty()) {
        return {};
    }
    if (rest.starts_with('=')) {
        const std::string_view value = trimmedLine(rest.substr(1));
        if (sameLetters(key, "TYPE")) {
            return {Kind::Type, value};
        }
        if (sameLetters(key, "TITLE")) {
            return {Kind::Title, value};
        }
        if (sameLetters(key, "INCLUDE")) {
            return {Kind::Include, value};
        }
        if (sameLetters(key, "POINT")) {
            return {Kind::Shape, value};
        }
        // Any other key with "=" is accepted, BASE and TOPS among them, so an unfamiliar key does
        // not make the file unreadable.
        return {Kind::Element, value};
    }
    // End must stand alone on its line: with "=" it was already taken as an element, and with
    // other text after it the line is Unknown.
    if (rest.empty() && sameLetters(key, "END")) {
        return {Kind::End, {}};
    }
    // A circle or an arc: its keyword, then its values ("CIRCLE RADIUS=5 CENTRE=N010530 E0000530").
    static constexpr std::array<std::string_view, 4> kShapes{"CIRCLE", "CLOCKWISE", "ANTI-CLOCKWISE", "ANTICLOCKWISE"};
    for (const std::string_view shape : kShapes) {
        // A shape keyword without any "=" after it has no values and is left Unknown.
        if (sameLetters(key, shape) && rest.find('=') != std::string_view::npos) {
            return {Kind::Shape, rest};
        }
    }
    return {};
}

std::string notKeywordFile(std::size_t line, std::string_view text, std::string_view why) {
    return joined(
        {lineNamed(line), " (", shownLine(trimmedLine(text)), ") ", why, ", so the file is no airspace keyword file"});
}

// Whether the block is the 17 lines (16 without End) that the keyword file's writer writes for
// a line: INCLUDE right above its TYPE=CTA/CTR, its own comments, its heights, its two points.
void markWritten(const std::vector<FileLine>& lines, AirspaceBlock& block) {
    const std::size_t k = block.keyLine;
    if (k == 0 || block.lastLine != k + 14 || block.name.empty()) {
        return;
    }
    const auto is = [&](std::size_t i, std::string_view want) { return lines[i].text == want; };
    const auto begins = [&](std::size_t i, std::string_view head, std::string_view tail = {}) {
        // The length test keeps head and tail from sharing characters: "#     IS MILES WIDE"
        // matches both around one common space, but has 19 characters where 20 are needed.
        return lines[i].text.starts_with(head) && lines[i].text.ends_with(tail) &&
               lines[i].text.size() >= head.size() + tail.size();
    };
    const KeywordLine include = classify(lines[k - 1].text);
    // Apart from INCLUDE the lines are compared as raw text, so a line that classify would accept
    // with spaces around its "=" does not count as the writer's own.
    const bool own = include.kind == Kind::Include && is(k, "TYPE=CTA/CTR") && is(k + 1, "#") &&
                     is(k + 2, joined({"TITLE=", block.name})) && begins(k + 3, "#     IS CENTERED ON ") &&
                     begins(k + 4, "#     Endpoint 1 is ") && begins(k + 5, "#     Endpoint 2 is ") &&
                     begins(k + 6, "#     IS ", " MILES WIDE") &&
                     begins(k + 7, "#     AND HAS AN END TO END BEARING OF ", " DEGREES TRUE") &&
                     is(k + 8, "#     THE APPROXIMATE ENDPOINTS ARE BELOW") &&
                     is(k + 9, "#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS") &&
                     is(k + 10, "#") && begins(k + 11, "BASE=") && begins(k + 12, "TOPS=") &&
                     begins(k + 13, "POINT=") && begins(k + 14, "POINT=");
    // An End counts only right below the second POINT; with anything between them the block stays
    // unmarked.
    if (!own || (block.endLine && *block.endLine != k + 15)) {
        return;
    }
    block.writtenFrom = k - 1;
    block.writtenTo = block.endLine ? *block.endLine : k + 14;
}

}  // namespace

// Reads the lines in one pass, with flags for what the current block already has. Blank, comment
// and INCLUDE lines use continue and so keep the pending state for the next block; the other
// accepted lines use break and reach the reset at the loop's end. A line that does not fit refuses
// the whole file.
Result<AirspaceBlocks> readKeywordBlocks(std::string_view file) {
    // lines and blocks refer into read, so filling blocks fills the result.
    AirspaceBlocks read = blocksToRead(file);
    const std::vector<FileLine>& lines = read.text.lines;
    std::vector<AirspaceBlock>& blocks = read.blocks;

    // The block being read, until an End closes it or the next begins.
    bool open = false;
    bool hasType = false, hasTitle = false, hasShape = false;
    // The first of the comments and INCLUDE lines right above the line being read.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t above = kNone;
    // The INCLUDE=NO line in force, if any. It holds for each block begun after it until
    // INCLUDE=YES clears it, not just for the next one.
    std::optional<std::size_t> leftOutBy;
    std::size_t ends = 0;
    bool afterInclude = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const KeywordLine line = classify(lines[i].text);
        switch (line.kind) {
            // A blank line cuts comments off from the block below, but afterInclude stays set, so
            // an INCLUDE still separates blocks across the gap.
            case Kind::Blank: above = kNone; continue;
            case Kind::Comment:
                if (above == kNone) {
                    above = i;
                }
                continue;
            case Kind::Include: {
                const bool yes = sameLetters(line.value, "YES");
                if (!yes && !sameLetters(line.value, "NO")) {
                    return refused(notKeywordFile(i, lines[i].text, "is neither INCLUDE=YES nor INCLUDE=NO"));
                }
                leftOutBy = yes ? std::nullopt : std::optional<std::size_t>(i);
                // INCLUDE stands between blocks: whatever follows begins the next one.
                afterInclude = true;
                if (above == kNone) {
                    above = i;
                }
                continue;
            }
            case Kind::Type:
            case Kind::Title: {
                const bool type = line.kind == Kind::Type;
                // TYPE and TITLE may come in either order, so the second of the pair joins the
                // open block. A new block begins when none is open, a shape has been read, an
                // INCLUDE came between, or the same keyword comes again: TYPE, TITLE, POINT, TYPE
                // makes two blocks.
                if (!open || hasShape || afterInclude || (type ? hasType : hasTitle)) {
                    AirspaceBlock block;
                    block.firstLine = above == kNone ? i : above;
                    block.keyLine = i;
                    block.lastLine = i;
                    block.leftOutBy = leftOutBy;
                    blocks.push_back(block);
                    open = true;
                    hasType = hasTitle = hasShape = false;
                }
                // Taken after the push_back, which may move the blocks and would leave an earlier
                // reference dangling.
                AirspaceBlock& block = blocks.back();
                (type ? hasType : hasTitle) = true;
                if (!type && block.name.empty()) {
                    block.name = line.value;
                    block.nameLine = i;
                }
                block.lastLine = i;
                break;
            }
            case Kind::End:
                // Counts each End, even one with no block open, because the choice between one
                // final End and an End per block rests on the total.
                ++ends;
                if (open) {
                    blocks.back().endLine = i;
                    open = false;
                }
                break;
            case Kind::Shape:
            case Kind::Element:
                if (!open) {
                    return refused(notKeywordFile(i, lines[i].text,
                                                  blocks.empty() ? "comes before the first airspace block "
                                                                   "(which begins at TYPE= or TITLE=)"
                                                                 : "stands after an End, outside every airspace "
                                                                   "block (which begins at TYPE= or TITLE=)"));
                }
                hasShape = hasShape || line.kind == Kind::Shape;
                // End lines, comments and blanks do not move lastLine, so it marks the block's
                // last line of content.
                blocks.back().lastLine = i;
                break;
            case Kind::Unknown:
                return refused(
                    notKeywordFile(i, lines[i].text,
                                   "is neither a comment (#) nor a keyword line (KEY=value, CIRCLE, an arc or End)"));
        }
        // Comments above this line belong to it, so the next block's leading lines are counted
        // afresh.
        above = kNone;
        afterInclude = false;
    }
    // A file that ends all its blocks with one End: a block is added before it, without an End
    // of its own. A file whose one block has its End is taken as blocks that each carry theirs.
    if (!blocks.empty()) {
        read.blocksCarryEnd = ends > 0;
        // Three blocks with one End below the last give finalEnd. If that single End closes an
        // earlier block, the last has no endLine and blocksCarryEnd stays true.
        if (ends == 1 && blocks.size() > 1 && blocks.back().endLine) {
            read.blocksCarryEnd = false;
            read.finalEnd = blocks.back().endLine;
            blocks.back().endLine.reset();
        }
    }
    // Runs after the End lines are settled, so a shared final End is not counted in the last
    // block's written range.
    for (AirspaceBlock& block : blocks) {
        markWritten(lines, block);
    }
    return read;
}

}  // namespace vantorel
