// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace vantorel {

// The UTF-8 byte order mark that some programs write before a text file's first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Length in bytes of the UTF-8 character that starts at text[pos] (pos < text.size()). A
// byte that does not start a well-formed sequence counts as one character of its own, so
// any bytes split into characters and nothing is skipped.
inline std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
    }
    if (pos + len > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0U) != 0x80U) {
            return 1;
        }
    }
    return len;
}

// A character of a UTF-8 text: its code point, and how many bytes it takes.
struct Utf8Char {
    char32_t code;       // U+FFFD for bytes that are no well-formed character
    std::size_t length;  // bytes, 1 to 4
    bool wellFormed;     // false for those bytes (a U+FFFD that is written out is well formed)
};

// The character that starts at text[pos] (pos < text.size()), split as utf8CharLength splits.
// A sequence that spells a code point in more bytes than it needs (E0 80 B0 for "0"), a
// surrogate or a code point beyond U+10FFFF is no character: U+FFFD, over the same bytes.
inline Utf8Char utf8CharAt(std::string_view text, std::size_t pos) {
    const std::size_t len = utf8CharLength(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    static constexpr unsigned char kLeadBits[] = {0, 0x7FU, 0x1FU, 0x0FU, 0x07U};
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (len == 1) {
        return lead < 0x80 ? Utf8Char{char32_t{lead}, 1, true} : Utf8Char{char32_t{0xFFFD}, 1, false};
    }
    char32_t code = lead & kLeadBits[len];
    for (std::size_t k = 1; k < len; ++k) {
        code = (code << 6U) | (static_cast<unsigned char>(text[pos + k]) & 0x3FU);
    }
    if (code < kLeast[len] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return Utf8Char{char32_t{0xFFFD}, len, false};
    }
    return Utf8Char{code, len, true};
}

// The length (1 to 4) of the well-formed UTF-8 character at text[pos], with its code point in
// `codePoint`; 0 when the bytes there are none (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code point past U+10FFFF).
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const Utf8Char c = utf8CharAt(text, pos);
    if (!c.wellFormed) {
        return 0;
    }
    codePoint = c.code;
    return c.length;
}

}  // namespace vantorel
