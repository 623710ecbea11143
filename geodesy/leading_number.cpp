// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/leading_number.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <cmath>
#include <string>
#include <system_error>

#include "geodesy/digits.h"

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

}  // namespace

bool beginsWithNumber(std::string_view text) {
    const NumberScan scan = scanLeadingNumber(text);
    return !scan.integerDigits.empty() || !scan.fractionDigits.empty();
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

double leadingNumber(std::string_view text) {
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
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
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
