// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/leading_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <version>  // __cpp_lib_to_chars

// A long run of digits is read to its nearest double by std::from_chars where the standard
// library has it for doubles, and by fast_float (header-only, the same algorithm the standard
// libraries took up) where it has not, as in the libc++ of the WebAssembly build. Neither reads
// the C library's locale. The tests build this file a second time with
// VANTOREL_LEADING_NUMBER_FAST_FLOAT_COPY, which takes the fast_float path under the name
// leadingNumberWithFastFloat, and compare the two.
#if defined(VANTOREL_LEADING_NUMBER_FAST_FLOAT_COPY) || !defined(__cpp_lib_to_chars)
#define VANTOREL_DIGITS_WITH_FAST_FLOAT 1
#include <fast_float/fast_float.h>
#endif
#ifdef VANTOREL_LEADING_NUMBER_FAST_FLOAT_COPY
#define VANTOREL_LEADING_NUMBER leadingNumberWithFastFloat
#else
#define VANTOREL_LEADING_NUMBER leadingNumber
#endif

#include "core/digits.h"

namespace vantorel {

namespace {

struct NumberScan {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
};

// Finds the sign and the digit runs that the leading-number rule takes from the text.
NumberScan scanLeadingNumber(std::string_view text) {
    NumberScan scan;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        scan.negative = text[i] == '-';
        ++i;
    }
    const std::size_t intBegin = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    scan.integerDigits = text.substr(intBegin, i - intBegin);
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fracBegin = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        scan.fractionDigits = text.substr(fracBegin, i - fracBegin);
    }
    return scan;
}

// The digits as the nearest double, when that takes one division: all of them together
// (integer part, then fraction) as an integer of at most 2^53 and at most 22 decimals. The
// integer and the power of ten are then exact doubles and the one rounding of the quotient
// gives the nearest double, as from_chars would. Most texts (42, 07.173, 3300) are such.
std::optional<double> exactQuotient(const NumberScan& scan) {
    constexpr std::size_t kMostDigits = 15;  // below 10^15 < 2^53
    constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (scan.integerDigits.size() + scan.fractionDigits.size() > kMostDigits) {
        return std::nullopt;
    }
    std::uint64_t digits = 0;
    for (const std::string_view part : {scan.integerDigits, scan.fractionDigits}) {
        for (const char c : part) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    return static_cast<double>(digits) / kPowersOfTen[scan.fractionDigits.size()];
}

}  // namespace

#ifndef VANTOREL_LEADING_NUMBER_FAST_FLOAT_COPY
bool beginsWithNumber(std::string_view text) {
    const NumberScan scan = scanLeadingNumber(text);
    return !scan.integerDigits.empty() || !scan.fractionDigits.empty();
}
#endif

double VANTOREL_LEADING_NUMBER(std::string_view text) {
    const NumberScan scan = scanLeadingNumber(text);
    if (scan.integerDigits.empty() && scan.fractionDigits.empty()) {
        return 0.0;
    }
    if (const std::optional<double> value = exactQuotient(scan)) {
        return scan.negative ? -*value : *value;
    }
    // "I.F" with a 0 for a missing side, so from_chars sees a plain fixed-point number and
    // rounds it to the nearest double.
    std::string digits;
    digits.reserve(scan.integerDigits.size() + scan.fractionDigits.size() + 3);
    digits.append(scan.integerDigits.empty() ? std::string_view("0") : scan.integerDigits);
    if (!scan.fractionDigits.empty()) {
        digits.push_back('.');
        digits.append(scan.fractionDigits);
    }
    double value = 0.0;
#ifdef VANTOREL_DIGITS_WITH_FAST_FLOAT
    const auto [end, ec] =
        fast_float::from_chars(digits.data(), digits.data() + digits.size(), value, fast_float::chars_format::fixed);
#else
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
#endif
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double (a long run of integer digits) or too small (a fraction
        // with hundreds of leading zeros): the nearest double is infinity or zero.
        const bool large = scan.integerDigits.find_first_not_of('0') != std::string_view::npos;
        value = large ? HUGE_VAL : 0.0;
    }
    return scan.negative ? -value : value;
}

}  // namespace vantorel
