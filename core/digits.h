// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Decimal digits in texts: the one test of a digit, the one writer of zero-padded numbers and
// the one reader of a fixed run of digits, for the coordinate texts, the typed-text reader and
// the export's position texts. Standard library only.

// True for the ASCII digits 0 to 9, and nothing else (no other script's digits).
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits `value` has in decimal: 1 for 0, at most 20.
template <std::unsigned_integral Unsigned>
constexpr std::size_t decimalDigitCount(Unsigned value) {
    std::size_t count = 1;
    for (; value >= 10U; value /= 10U) {
        ++count;
    }
    return count;
}

// Writes `value` at `at` as exactly `width` decimal digits, zeros in front ("007" for 7 in 3),
// and returns the end. `value` must fit (be below 10^width); the position writers' numbers do,
// and they lay a text out in a buffer this way and make the string once. Any unsigned type:
// the digits of a 32-bit number are quicker to find than those of a 64-bit one.
template <std::unsigned_integral Unsigned>
char* writeDigits(char* at, Unsigned value, std::size_t width) {
    for (std::size_t k = width; k-- > 0;) {
        at[k] = static_cast<char>('0' + value % 10U);
        value /= 10U;
    }
    return at + width;
}

// Appends `value` to `out` with at least `width` decimal digits: zeros in front, and more
// digits when it needs them ("007" for 7 in 3, "1234" for 1234 in 2).
template <std::unsigned_integral Unsigned>
void appendDigits(std::string& out, Unsigned value, std::size_t width) {
    const std::size_t count = decimalDigitCount(value);
    const std::size_t start = out.size();
    out.resize(start + (count > width ? count : width));
    writeDigits(out.data() + start, value, out.size() - start);
}

// The number that exactly `count` ASCII digits from `at` make, or nothing when one of them is
// not a digit or the text ends before them. Any character type, so that a text of 16-bit
// characters reads the same way. `count` is at most 18, which an int64 always holds.
template <typename CharT>
constexpr std::optional<std::int64_t> digitsAt(std::basic_string_view<CharT> text, std::size_t at, std::size_t count) {
    if (at > text.size() || count > text.size() - at) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const CharT c = text[i];
        if (c < CharT('0') || c > CharT('9')) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::int64_t>(c - CharT('0'));
    }
    return value;
}

inline std::optional<std::int64_t> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    return digitsAt<char>(text, at, count);
}

}  // namespace vantorel
