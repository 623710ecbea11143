// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readers of airspace files share about a line's text. Standard library only.

#include <cstddef>
#include <string>
#include <string_view>

#include "export/utf8_scan.h"

namespace vantorel {

inline std::string_view trimmedLine(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `text` is `upper` (in capitals) in any letter case.
inline bool sameLetters(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upperAscii(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

// "line 12"; `index` counts from 0.
inline std::string lineNamed(std::size_t index) { return "line " + std::to_string(index + 1); }

// A line's text as a message quotes it: at most 40 bytes, those outside printable ASCII as \xNN.
inline std::string shownLine(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string shown = shownBytes(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

}  // namespace vantorel
