// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "export/airspace_blocks.h"
#include "export/utf8_scan.h"

namespace vantorel {

namespace {

// UTF-8 that holds more than ASCII: a file of 8-bit text with a letter beyond ASCII is almost
// never valid UTF-8 as well.
bool isUtf8BeyondAscii(std::string_view file) {
    bool beyond = false;
    for (std::size_t i = 0; i < file.size();) {
        if (static_cast<unsigned char>(file[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceAt(file, i, codePoint);
        if (length == 0) {
            return false;
        }
        beyond = true;
        i += length;
    }
    return beyond;
}

}  // namespace

AirspaceText airspaceText(std::string_view file) {
    AirspaceText text;
    const bool marked = file.starts_with(kByteOrderMark);
    text.utf8 = marked || isUtf8BeyondAscii(file);
    text.lineEnd = "\r\n";
    std::size_t at = marked ? kByteOrderMark.size() : 0;
    // One allocation for the lines of a large file: memory touched once is what it costs.
    text.lines.reserve(static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')) + 1);
    while (at < file.size()) {
        const std::size_t feed = file.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? file.size() : feed;
        std::string_view line = file.substr(at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (feed != std::string_view::npos) {
            text.lineEnd = feed > at && file[feed - 1] == '\r' ? "\r\n" : "\n";
        }
        text.lines.push_back(FileLine{at, line, feed == std::string_view::npos ? file.size() : feed + 1});
        at = text.lines.back().next;
    }
    return text;
}

AirspaceBlocks blocksToRead(std::string_view file) {
    AirspaceBlocks read;
    read.text = airspaceText(file);
    read.blocks.reserve(read.text.lines.size() / 4 + 1);
    return read;
}

}  // namespace vantorel
