// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/json_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "export/double_digits.h"

#ifdef VANTOREL_DIGITS_FMT_COPY
#define VANTOREL_APPEND_JSON_NUMBER appendJsonNumberWithFmt
#else
#define VANTOREL_APPEND_JSON_NUMBER appendJsonNumber
#endif

namespace vantorel {

namespace {

// A positive finite double's shortest round-trip digits: value = 0.d1d2...dn x 10^point,
// d1 not 0, dn not 0.
struct ShortestDigits {
    std::array<char, 24> digits{};
    int count = 0;
    int point = 0;
};

// Reads a decimal text such as "1.5e+300", "0.0001", "100000" or "9.007199254740994e+15"
// into its significant digits and the place of the decimal point. Both ways of getting the
// digits below give such a text, each in its own layout.
ShortestDigits readDecimalText(const char* first, const char* last) {
    ShortestDigits out;
    bool afterDot = false;
    const char* p = first;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterDot = true;
            continue;
        }
        if (out.count == 0 && *p == '0') {
            if (afterDot) {
                --out.point;  // 0.000ddd: each zero after the dot moves the point left
            }
            continue;
        }
        // A shortest text has at most 17 significant digits; past the room only zeros of a
        // plain whole number could come, which move the point and are not kept anyway.
        if (static_cast<std::size_t>(out.count) < out.digits.size()) {
            out.digits[static_cast<std::size_t>(out.count++)] = *p;
        }
        if (!afterDot) {
            ++out.point;
        }
    }
    if (p != last) {
        int exponent = 0;
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, last, exponent);
        out.point += exponent;
    }
    while (out.count > 1 && out.digits[static_cast<std::size_t>(out.count - 1)] == '0') {
        --out.count;
    }
    return out;
}

ShortestDigits shortestDigits(double magnitude) {
    std::array<char, 64> text{};
#ifdef VANTOREL_DIGITS_WITH_FMT
    // "{}" is the shortest text that reads back as the same double, in the C form whatever
    // the locale (only "{:L}" would read it).
    const auto written = fmt::format_to_n(text.data(), text.size(), FMT_COMPILE("{}"), magnitude);
    return readDecimalText(text.data(), written.out);
#else
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific);
    return readDecimalText(text.data(), written.ptr);
#endif
}

// The number of characters of the exponent's digits: at least two, as Qt writes it.
int exponentDigitCount(int exponent) {
    int magnitude = exponent < 0 ? -exponent : exponent;
    int count = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++count;
    }
    return count < 2 ? 2 : count;
}

// Qt keeps a double that is a whole number from -2^53 to 2^53 as an integer.
constexpr double kLargestIntegerKept = 9007199254740992.0;  // 2^53

}  // namespace

#ifndef VANTOREL_DIGITS_FMT_COPY
void appendJsonInteger(std::string& out, std::int64_t value) {
    std::array<char, 24> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), written.ptr);
}
#else
void appendJsonInteger(std::string& out, std::int64_t value);
#endif

void VANTOREL_APPEND_JSON_NUMBER(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (std::abs(value) <= kLargestIntegerKept && std::trunc(value) == value) {
        appendJsonInteger(out, static_cast<std::int64_t>(value));  // -0 is 0
        return;
    }
    if (value < 0) {
        out += '-';
    }
    const ShortestDigits s = shortestDigits(std::abs(value));
    const auto digit = [&](int i) { return s.digits[static_cast<std::size_t>(i)]; };
    const int exponent = s.point - 1;
    // Plain: "0.000ddd", "dd.ddd" or "ddd000"; with an exponent: "d.ddde+XX".
    const int plainLength = s.point <= 0 ? 2 - s.point + s.count : s.point < s.count ? s.count + 1 : s.point;
    const int exponentLength = s.count + (s.count > 1 ? 1 : 0) + 2 + exponentDigitCount(exponent);
    if (plainLength <= exponentLength) {
        if (s.point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-s.point), '0');
            out.append(s.digits.data(), static_cast<std::size_t>(s.count));
        } else if (s.point < s.count) {
            out.append(s.digits.data(), static_cast<std::size_t>(s.point));
            out += '.';
            out.append(s.digits.data() + s.point, static_cast<std::size_t>(s.count - s.point));
        } else {
            out.append(s.digits.data(), static_cast<std::size_t>(s.count));
            out.append(static_cast<std::size_t>(s.point - s.count), '0');
        }
        return;
    }
    out += digit(0);
    if (s.count > 1) {
        out += '.';
        out.append(s.digits.data() + 1, static_cast<std::size_t>(s.count - 1));
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out += '0';
    }
    std::array<char, 8> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    out.append(text.data(), written.ptr);
}

}  // namespace vantorel
