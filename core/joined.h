// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vantorel {

// The pieces one after another, in a string made at once: a message of several parts costs
// one allocation instead of one per part.
inline std::string joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

// `text` in double quotes, as messages show what was typed.
inline std::string quoted(std::string_view text) { return joined({"\"", text, "\""}); }

}  // namespace vantorel
