// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/line_name.h"

#include <array>

#include "core/joined.h"
#include "export/latin1.h"
#include "export/utf8_scan.h"

namespace vantorel {

namespace {

// The ends of each point's code, after the line's prefix.
constexpr std::array<std::string_view, 5> kCodeEnds = {"E1", "C", "E2", "S1", "S2"};

// Only blanks and tabs count as blank here, so a line break at the end of a name is not trimmed
// away but refused later as a control character.
bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

bool isAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Result<std::string> readLineName(std::string_view typed, bool latin1Only) {
    std::string_view name = typed;
    while (!name.empty() && isBlankByte(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isBlankByte(name.back())) {
        name.remove_suffix(1);
    }
    // Messages quote the text as it was typed, with the blanks that were trimmed from the name.
    const std::string shown = quoted(typed);
    if (name.empty()) {
        return refused("the name of the line is empty; give it 1 to 40 characters, such as VANTOREL or Finish A");
    }
    std::size_t characters = 0;
    // Counts characters, not bytes: "é" takes two bytes of UTF-8 and counts once. A sequence
    // length of 0 has to leave the loop, since `at` would no longer advance.
    for (std::size_t at = 0; at < name.size(); ++characters) {
        char32_t c = 0;
        const std::size_t length = utf8SequenceAt(name, at, c);
        if (length == 0) {
            return refused(joined({"the name ", shown, " is not UTF-8 text"}));
        }
        // Tested before the Latin-1 limit, so these characters are refused for UTF-8 files too. A
        // tab inside the name is refused here, although one at its ends was trimmed.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            return refused(joined(
                {"the name ", shown, " holds the character ", characterName(c), "; a name is one line of text"}));
        }
        if (latin1Only && c > 0xFF) {
            return refused(joined({"the name ", shown, " holds the character ", characterName(c),
                                   ", which the file cannot carry: it holds 8-bit (ISO 8859-1) text only"}));
        }
        at += length;
    }
    if (characters > kMostLineNameCharacters) {
        return refused(
            joined({"the name ", shown, " has ", std::to_string(characters), " characters; a name has at most 40"}));
    }
    return std::string(name);
}

std::string cupCodePrefix(std::string_view name, std::set<std::string>& used) {
    std::string prefix;
    if (name == kDefaultLineName) {
        prefix = "VT";
    } else {
        std::string initials;
        std::string leading;
        bool inWord = false;
        for (const char c : name) {
            const bool letter = isAsciiLetterOrDigit(c);
            // A word starts at a letter or digit that follows anything else: "Finish A" gives the
            // initials "FA". A single word such as "Finish" gives only "F", so its leading
            // characters "FINI" are taken instead.
            if (letter && !inWord && initials.size() < 4) {
                initials.push_back(upper(c));
            }
            if (letter && leading.size() < 4) {
                leading.push_back(upper(c));
            }
            inWord = letter;
        }
        prefix = initials.size() >= 2 ? initials : leading;
        if (prefix.empty()) {
            prefix = "L";
        }
    }
    // `used` holds whole codes, not prefixes, so a candidate is free only when none of its five
    // codes is taken.
    const auto free = [&used](const std::string& candidate) {
        for (std::size_t point = 0; point < kCodeEnds.size(); ++point) {
            if (used.count(cupCode(candidate, point)) != 0) {
                return false;
            }
        }
        return true;
    };
    std::string candidate = prefix;
    // The number goes after the original prefix, not after the last candidate: FA, then FA2, then
    // FA3.
    for (int number = 2; !free(candidate); ++number) {
        candidate = prefix + std::to_string(number);
    }
    for (std::size_t point = 0; point < kCodeEnds.size(); ++point) {
        used.insert(cupCode(candidate, point));
    }
    return candidate;
}

// A point beyond the five ends makes at() throw std::out_of_range.
std::string cupCode(std::string_view prefix, std::size_t point) { return joined({prefix, kCodeEnds.at(point)}); }

}  // namespace vantorel
