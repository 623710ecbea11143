// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/latin1.h"

#include <array>

#include "export/utf8_scan.h"

namespace vantorel {

namespace {

// Tells whether UTF-8 text can be written with one byte per character, converts it, and names a
// character for a message. unwritableCharacter and latin1Bytes walk the text alike through
// characterAt, which turns a malformed byte into U+FFFD, a value that fits rejects. latin1Bytes
// does no check of its own, so its text should first have passed unwritableCharacter.
constexpr char32_t kReplacement = 0xFFFD;

// The character at `at`, and how many bytes it takes; a byte that begins no UTF-8 character is
// one U+FFFD.
char32_t characterAt(std::string_view text, std::size_t at, std::size_t& length) {
    char32_t c = 0;
    length = utf8SequenceAt(text, at, c);
    if (length == 0) {
        // The length must not stay 0, or the callers' loops would never advance.
        length = 1;
        return kReplacement;
    }
    return c;
}

// Tab is the only character accepted below 0x20, so a line break does not fit; 0x80 to 0x9F do.
bool fits(char32_t c) { return c <= 0xFF && (c >= 0x20 || c == U'\t') && c != 0x7F; }

// Controls and the characters that only shape text (marks of direction, joiners, the byte
// order mark, the line and paragraph separators): nothing to show between quotes.
bool showsNothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE000 && c <= 0xF8FF);
}

}  // namespace

std::optional<char32_t> unwritableCharacter(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        const char32_t c = characterAt(utf8, at, length);
        if (!fits(c)) {
            return c;
        }
        at += length;
    }
    return std::nullopt;
}

namespace {

// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string characterName(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::array<char, 8> digits{};
    std::size_t count = 0;
    // Collects digits from the lowest up, at least four, so U+E9 gives 9, E, 0, 0 and is read back
    // as 00E9. A 32-bit value has at most eight, which the array holds.
    for (char32_t rest = c; rest != 0 || count < 4; rest /= 16) {
        digits.at(count++) = kHex[rest % 16];
    }
    std::string code = "U+";
    while (count > 0) {
        code.push_back(digits.at(--count));
    }
    if (showsNothing(c)) {
        return code;
    }
    std::string name = "\"";
    appendUtf8(name, c);
    name += "\" (" + code + ")";
    return name;
}

std::string latin1Bytes(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        const char32_t c = characterAt(utf8, at, length);
        // Keeps the low eight bits: C3 A9 decodes to U+00E9 and becomes the byte E9.
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        at += length;
    }
    return bytes;
}

}  // namespace vantorel
