// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace vantorel {

namespace {

constexpr int kSignificantDigits = 15;

// The magnitudes written without an exponent: from 1e-15 up to, not including, 1e15.
constexpr double kSmallestPlain = 1e-15;
constexpr double kLargestPlain = 1e15;

}  // namespace

std::string numberText(double value) {
    if (value == 0.0) {
        return "0";
    }
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0 ? "-inf" : "inf";
    }
    std::array<char, 48> buffer{};
    const double magnitude = std::fabs(value);
    if (magnitude >= kLargestPlain || magnitude < kSmallestPlain) {
        // As printf's %.15g writes it: "1e+15", "1.23456789012346e+17".
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                             std::chars_format::general, kSignificantDigits);
        return ec == std::errc() ? std::string(buffer.data(), end) : std::string("nan");
    }
    // d.dddddddddddddde±XX: the value rounded once to 15 significant digits, then laid out
    // without the exponent.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    if (ec != std::errc()) {
        return "nan";
    }
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, e - 2));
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

}  // namespace vantorel
