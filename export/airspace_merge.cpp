// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/airspace_merge.h"

#include <optional>
#include <vector>

#include "export/formats.h"
#include "export/latin1.h"
#include "geodesy/joined.h"

namespace vantorel {

namespace {

// One line of the file as it stands: where it begins, its text without its line end, and
// where the next begins.
struct Line {
    std::size_t begin = 0;
    std::string_view text;
    std::size_t next = 0;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<Line> linesOf(std::string_view file) {
    std::vector<Line> lines;
    // A byte order mark is no part of the first line's text, and stays where it is.
    std::size_t at = file.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (at < file.size()) {
        const std::size_t feed = file.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? file.size() : feed;
        std::string_view text = file.substr(at, end - at);
        if (text.ends_with('\r')) {
            text.remove_suffix(1);
        }
        lines.push_back(Line{at, text, feed == std::string_view::npos ? file.size() : feed + 1});
        at = lines.back().next;
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with its blanks removed and its letters in capitals: "include = yes" is INCLUDE=YES.
std::string squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            out.push_back(upper(c));
        }
    }
    return out;
}

// The line end the file uses: that of its last line that has one, CR LF when none has.
std::string_view lineEndOf(std::string_view file) {
    const std::size_t feed = file.rfind('\n');
    if (feed == std::string_view::npos) {
        return "\r\n";
    }
    return feed > 0 && file[feed - 1] == '\r' ? "\r\n" : "\n";
}

std::string lineNumber(std::size_t index) { return std::to_string(index + 1); }

// A block of the file that names an airspace: the bytes it takes, and its name.
struct Block {
    std::size_t begin = 0;
    std::size_t end = 0;  // just past its last line's end
    std::string_view name;
    std::size_t firstLine = 0;
};

Result<std::vector<Block>> keywordBlocks(const std::vector<Line>& lines) {
    std::vector<Block> blocks;
    std::optional<Block> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = trimmed(lines[i].text);
        const std::string key = squeezed(text);
        if (!open) {
            if (text.empty() || text.starts_with('#')) {
                continue;
            }
            if (key != "INCLUDE=YES") {
                return refused(joined({"line ", lineNumber(i),
                                       " is neither a comment nor the start of an airspace block "
                                       "(INCLUDE = YES), so the file is no airspace keyword file"}));
            }
            open = Block{lines[i].begin, 0, {}, i};
            continue;
        }
        if (key == "INCLUDE=YES") {
            return refused(joined({"the airspace block that begins at line ", lineNumber(open->firstLine),
                                   " has no End line before the next block"}));
        }
        if (key == "END") {
            open->end = lines[i].next;
            blocks.push_back(*open);
            open.reset();
        } else if (open->name.empty() && key.starts_with("TITLE=")) {
            open->name = trimmed(text.substr(text.find('=') + 1));
        }
    }
    if (open) {
        return refused(
            joined({"the airspace block that begins at line ", lineNumber(open->firstLine), " has no End line"}));
    }
    return blocks;
}

// Whether an OpenAir line is a command: one or two letters, then a blank or nothing.
bool isOpenAirCommand(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && letters < 3 &&
           ((text[letters] >= 'A' && text[letters] <= 'Z') || (text[letters] >= 'a' && text[letters] <= 'z'))) {
        ++letters;
    }
    return (letters == 1 || letters == 2) && (letters == text.size() || text[letters] == ' ' || text[letters] == '\t');
}

bool isCommand(std::string_view text, std::string_view command) {
    return isOpenAirCommand(text) && text.size() >= command.size() && upper(text[0]) == command[0] &&
           upper(text[1]) == command[1] && (text.size() == 2 || text[2] == ' ' || text[2] == '\t');
}

Result<std::vector<Block>> openAirBlocks(const std::vector<Line>& lines, std::string_view signature) {
    std::vector<Block> blocks;
    std::optional<Block> open;
    std::size_t lastCommand = 0;
    const auto close = [&] {
        if (open) {
            open->end = lines[lastCommand].next;
            blocks.push_back(*open);
            open.reset();
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = trimmed(lines[i].text);
        if (text.empty() || text.starts_with('*')) {
            continue;
        }
        if (!isOpenAirCommand(text)) {
            return refused(joined({"line ", lineNumber(i),
                                   " is neither an OpenAir command nor a comment, so the file is "
                                   "no OpenAir file"}));
        }
        if (isCommand(text, "AC")) {
            close();
            // The comment lines right above it belong to it when they are the ones this
            // program writes above its airspaces ("* NAME finish line" first).
            std::size_t first = i;
            for (std::size_t k = i; k > 0 && trimmed(lines[k - 1].text).starts_with('*'); --k) {
                if (trimmed(lines[k - 1].text) == signature) {
                    first = k - 1;
                    break;
                }
            }
            open = Block{lines[first].begin, 0, {}, i};
        } else if (!open) {
            return refused(joined({"line ", lineNumber(i),
                                   " comes before the first airspace (AC), so the file is no "
                                   "OpenAir file"}));
        } else if (open->name.empty() && isCommand(text, "AN")) {
            open->name = trimmed(text.substr(2));
        }
        lastCommand = i;
    }
    close();
    return blocks;
}

}  // namespace

Result<MergedFile> mergeIntoAirspaceFile(std::string_view existing, ExportFormat format, std::string_view name,
                                         std::string_view block) {
    const Result<const FormatRow*> row = formatRow(format);
    if (!row || !(*row)->addsIntoFile) {
        return refused("a line is added to an airspace file as the keyword file or as OpenAir only");
    }
    // The file holds 8-bit text; the name is compared as the file holds it.
    const std::string nameBytes = latin1Bytes(name);
    const std::vector<Line> lines = linesOf(existing);
    const Result<std::vector<Block>> blocks = format == ExportFormat::KeywordFile
                                                  ? keywordBlocks(lines)
                                                  : openAirBlocks(lines, joined({"* ", nameBytes, " finish line"}));
    if (!blocks) {
        return blocks.refusal();
    }
    const Block* same = nullptr;
    for (const Block& b : *blocks) {
        if (b.name == nameBytes) {
            if (same != nullptr) {
                return refused(
                    joined({"two airspaces are named ", quoted(name), " (lines ", lineNumber(same->firstLine), " and ",
                            lineNumber(b.firstLine), "), so which to replace is not clear"}));
            }
            same = &b;
        }
    }
    MergedFile merged;
    if (same != nullptr) {
        merged.replaced = true;
        merged.bytes = joined({existing.substr(0, same->begin), block, existing.substr(same->end)});
        return merged;
    }
    merged.bytes = existing;
    const std::string_view lineEnd = lineEndOf(existing);
    if (!lines.empty() && !existing.ends_with('\n')) {
        merged.bytes += lineEnd;
    }
    // OpenAir's airspaces are set apart by a blank line.
    if (format == ExportFormat::OpenAir && !lines.empty() && !trimmed(lines.back().text).empty()) {
        merged.bytes += lineEnd;
    }
    merged.bytes += block;
    return merged;
}

}  // namespace vantorel
