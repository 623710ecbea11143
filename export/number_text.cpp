// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "export/double_digits.h"

#ifdef VANTOREL_DIGITS_FMT_COPY
#define VANTOREL_NUMBER_TEXT numberTextWithFmt
#define VANTOREL_FIXED_TEXT fixedTextWithFmt
#else
#define VANTOREL_NUMBER_TEXT numberText
#define VANTOREL_FIXED_TEXT fixedText
#endif

namespace vantorel {

namespace {

constexpr int kSignificantDigits = 15;

// The magnitudes written without an exponent: from 1e-15 up to, not including, 1e15.
constexpr double kSmallestPlain = 1e-15;
constexpr double kLargestPlain = 1e15;

// `value` as printf writes it with `format` ('e', 'f' or 'g') and `precision`, in the C locale.
// Both ways round the exact binary value once, to nearest, so they give the same digits.
std::string printed(double value, char format, int precision) {
#ifndef VANTOREL_DIGITS_WITH_FMT
    std::array<char, 400> buffer{};
    const std::chars_format how = format == 'e'   ? std::chars_format::scientific
                                  : format == 'f' ? std::chars_format::fixed
                                                  : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, how, precision);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("nan");
#else
    // The formats compiled (FMT_COMPILE) write a double alone: a format read at run time would
    // bring {fmt}'s writers of every other argument type into the WebAssembly module too.
    switch (format) {
        case 'e': return fmt::format(FMT_COMPILE("{:.{}e}"), value, precision);
        case 'f': return fmt::format(FMT_COMPILE("{:.{}f}"), value, precision);
        default: return fmt::format(FMT_COMPILE("{:.{}g}"), value, precision);
    }
#endif
}

}  // namespace

std::string VANTOREL_NUMBER_TEXT(double value) {
    if (value == 0.0) {
        return "0";
    }
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0 ? "-inf" : "inf";
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= kLargestPlain || magnitude < kSmallestPlain) {
        // As printf's %.15g writes it: "1e+15", "1.23456789012346e+17".
        return printed(value, 'g', kSignificantDigits);
    }
    // d.dddddddddddddde±XX: the value rounded once to 15 significant digits, then laid out
    // without the exponent.
    const std::string text = printed(magnitude, 'e', kSignificantDigits - 1);
    const std::size_t e = text.find('e');
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text, 2, e - 2);
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') {
        exponent = -exponent;
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = value < 0.0 ? "-" : "";
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            out += digits;
            out.append(wholeDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, wholeDigits);
            out.push_back('.');
            out.append(digits, wholeDigits);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string VANTOREL_FIXED_TEXT(double value, int decimals) { return printed(value, 'f', decimals); }

}  // namespace vantorel
