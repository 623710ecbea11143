// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/airspace_merge.h"

#include <vector>

#include "core/joined.h"
#include "export/airspace_blocks.h"
#include "export/airspace_lines.h"
#include "export/formats.h"
#include "export/latin1.h"

namespace vantorel {

namespace {

// The format gate runs before the file is parsed, and a format with no row is refused along with
// one whose row does not add into files. Past the gate, whatever is not the keyword file is read
// as OpenAir, so a third format that sets addsIntoFile needs a branch of its own here.
Result<AirspaceBlocks> readBlocks(std::string_view existing, ExportFormat format) {
    const Result<const FormatRow*> row = formatRow(format);
    if (!row || !(*row)->addsIntoFile) {
        return refused("a line is added to an airspace file as the keyword file or as OpenAir only");
    }
    return format == ExportFormat::KeywordFile ? readKeywordBlocks(existing) : readOpenAirBlocks(existing);
}

// An ISO 8859-1 byte is its own code point, so two UTF-8 bytes always suffice: 0xE9 gives 0xC0 | 3
// = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, std::string_view latin1) {
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
}

// The export's block (8-bit text, CR LF after every line) as the file writes its lines: its
// line ends and its text, without End where the file's blocks carry none, without AY where its
// airspaces have none.
std::string blockAsTheFileWrites(std::string_view block, const AirspaceBlocks& file, bool withEnd) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < block.size();) {
        // A last piece without CR LF is still taken as a line, and the loop then ends.
        const std::size_t end = block.find("\r\n", at);
        lines.push_back(block.substr(at, (end == std::string_view::npos ? block.size() : end) - at));
        at = end == std::string_view::npos ? block.size() : end + 2;
    }
    if (!withEnd && !lines.empty() && lines.back() == "End") {
        lines.pop_back();
    }
    std::string out;
    out.reserve(block.size() + block.size() / 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The two lines become one, and the extra step of i skips the AY line just absorbed.
        if (file.withoutAy && line == "AC UNC" && i + 1 < lines.size() && lines[i + 1] == "AY CTR") {
            line = "AC CTR";
            ++i;
        }
        if (file.text.utf8) {
            appendUtf8(out, line);
        } else {
            out += line;
        }
        // The last line gets a line end too; mergeIntoAirspaceFile counts on that when it cuts
        // exactly one off.
        out += file.text.lineEnd;
    }
    return out;
}

// Line numbers for a message, counted from 1: "3 and 9", or "3, 9 and 14".
std::string linesList(const std::vector<const AirspaceBlock*>& named) {
    std::string list;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) {
            list += i + 1 == named.size() ? " and " : ", ";
        }
        list += std::to_string(named[i]->nameLine + 1);
    }
    return list;
}

}  // namespace

// Runs the same reading as mergeIntoAirspaceFile and drops the blocks, so a file can be refused
// before there is a line to add. Clashes of names are not looked for here.
Result<void> checkAirspaceFile(std::string_view existing, ExportFormat format) {
    if (Result<AirspaceBlocks> read = readBlocks(existing, format); !read) {
        return std::move(read).refusal();
    }
    return {};
}

// Builds the whole new file in memory: one block of the same name is replaced where it stands,
// otherwise the block goes before the file's final End or at its very end. The bytes outside the
// replaced or added part are copied unchanged.
Result<MergedFile> mergeIntoAirspaceFile(std::string_view existing, ExportFormat format, std::string_view name,
                                         std::string_view block) {
    const Result<AirspaceBlocks> read = readBlocks(existing, format);
    if (!read) {
        return read.refusal();
    }
    const AirspaceBlocks& file = *read;
    // The name as the file holds it: UTF-8, or 8-bit text.
    if (!file.text.utf8 && unwritableCharacter(name)) {
        return refused(joined({"the name ", quoted(name), " cannot be written in the file's 8-bit (ISO 8859-1) text"}));
    }
    // Block names are raw bytes of the file, so the name must be in the same encoding to match:
    // "é" is one byte in 8-bit text and two in UTF-8. The match is exact, letter case included.
    std::string nameInFile;
    if (file.text.utf8) {
        nameInFile = name;
    } else {
        nameInFile = latin1Bytes(name);
    }
    // Pointers into file.blocks, which stays unchanged until the function returns.
    std::vector<const AirspaceBlock*> named;
    for (const AirspaceBlock& b : file.blocks) {
        if (b.name == nameInFile) {
            named.push_back(&b);
        }
    }
    if (named.size() > 1) {
        return refused(joined({quoted(name), " already names ", std::to_string(named.size()), " airspaces (lines ",
                               linesList(named), "), so which to replace is not clear"}));
    }
    const std::vector<FileLine>& lines = file.text.lines;
    MergedFile merged;
    if (named.size() == 1) {
        const AirspaceBlock& same = *named.front();
        const std::string at = lineNamed(same.nameLine);
        if (!same.writtenFrom) {
            return refused(joined({"the airspace ", quoted(name), " at ", at,
                                   " is not a line that Vantorel wrote, so it is not replaced; give the line another "
                                   "name"}));
        }
        if (same.leftOutBy) {
            return refused(joined({"the line ", quoted(name), " at ", at, " is left out by the INCLUDE=NO at ",
                                   lineNamed(*same.leftOutBy),
                                   ", so navigation software does not load it and it is not replaced; take it out of "
                                   "the file or give the line another name"}));
        }
        // From the first written line to the start of the line after the last, so that line's own
        // end is replaced too. Comments above writtenFrom that belong to the block stay.
        const std::size_t begin = lines[*same.writtenFrom].begin;
        const std::size_t end = lines[*same.writtenTo].next;
        // The line ends as the old block had them: its last line may have none.
        std::string replacement = blockAsTheFileWrites(block, file, same.endLine.has_value());
        if (end == existing.size() && !existing.ends_with('\n')) {
            replacement.resize(replacement.size() - file.text.lineEnd.size());
        }
        merged.replaced = true;
        merged.bytes = joined({existing.substr(0, begin), replacement, existing.substr(end)});
        return merged;
    }
    const std::string added = blockAsTheFileWrites(block, file, file.blocksCarryEnd);
    if (file.finalEnd) {
        // The added text closes with a line end, so End still starts a line of its own.
        const std::size_t at = lines[*file.finalEnd].begin;
        merged.bytes = joined({existing.substr(0, at), added, existing.substr(at)});
        return merged;
    }
    // The 4 leaves room for two line ends of two bytes: one to finish the last line, one for a
    // blank line.
    merged.bytes.reserve(existing.size() + added.size() + 4);
    merged.bytes = existing;
    if (!lines.empty() && !existing.ends_with('\n')) {
        // A last line cut after its CR needs only the LF.
        merged.bytes += existing.ends_with('\r') ? std::string_view("\n") : file.text.lineEnd;
    }
    // A last line of only blanks or tabs already separates the airspaces, and an empty file has
    // nothing to be set apart from.
    if (format == ExportFormat::OpenAir && file.blankBetween && !lines.empty() &&
        !trimmedLine(lines.back().text).empty()) {
        merged.bytes += file.text.lineEnd;
    }
    merged.bytes += added;
    return merged;
}

}  // namespace vantorel
