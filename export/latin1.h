// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 8-bit text (ISO 8859-1) of the files that navigation software reads byte by byte.

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// The first character of a UTF-8 text that an 8-bit line of such a file cannot carry: one
// beyond ISO 8859-1, a control character (a tab is fine), or a byte that begins no UTF-8
// character (as U+FFFD). Nothing when every character fits.
std::optional<char32_t> unwritableCharacter(std::string_view utf8);

// A character as a message names it: "\"€\" (U+20AC)", or only "U+0007" for a control or
// formatting character, which shows nothing.
std::string characterName(char32_t c);

// The UTF-8 text as ISO 8859-1 bytes. Every character must fit (see unwritableCharacter).
std::string latin1Bytes(std::string_view utf8);

}  // namespace vantorel
