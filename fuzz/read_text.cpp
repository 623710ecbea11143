// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the leading-number rule and the two coordinate readers on arbitrary bytes.
//
// leadingNumber: never NaN; 0 (positive) without a digit; the nearest double of the digits
// taken (checked against strtod on an independent scan); nothing after the first character
// that cannot continue a number changes the value.
// datlattorad / datlontorad: -1000 exactly for the empty text, otherwise finite and within
// the largest value the slices can hold; the last character alone decides the sign; only
// the slice characters and the last character are looked at.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_forms.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/leading_number.h"

namespace vantorel::fuzz {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool canContinueNumber(char c) {
    return c == ' ' || c == '\t' || c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// The leading-number rule written out again, read through strtod (the C locale, whose
// decimal point is the full stop). Empty when no digit is taken.
std::string referenceDigits(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) {
        return {};
    }
    std::string out;
    if (text[i] == '+' || text[i] == '-') {
        out.push_back(text[i]);
        ++i;
    }
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        out.push_back(c);
    }
    return digit ? out : std::string{};
}

void checkLeadingNumber(std::string_view text) {
    const std::string shown(text.substr(0, 200));
    const double value = leadingNumber(text);
    FUZZ_CHECK(!std::isnan(value), shown);

    const std::string digits = referenceDigits(text);
    FUZZ_CHECK(beginsWithNumber(text) == !digits.empty(), shown);
    if (digits.empty()) {
        FUZZ_CHECK(sameBits(value, 0.0), shown);
    } else {
        const double expected = std::strtod(digits.c_str(), nullptr);
        FUZZ_CHECK(sameBits(value, expected), shown + " -> " + describe(value) + ", nearest " + describe(expected));
    }

    // Cut at the first character that cannot continue a number, then put junk after it:
    // the value stays, bit for bit.
    std::size_t stop = 0;
    while (stop < text.size() && canContinueNumber(text[stop])) {
        ++stop;
    }
    const std::string_view head = text.substr(0, stop);
    FUZZ_CHECK(sameBits(leadingNumber(head), value), shown);
    static constexpr std::string_view kStoppers{"N:xEe,\0\xff", 8};
    std::string junk(head);
    junk.push_back(kStoppers[text.size() % kStoppers.size()]);
    junk.append(text);
    FUZZ_CHECK(sameBits(leadingNumber(junk), value), shown);
    FUZZ_CHECK(beginsWithNumber(junk) == beginsWithNumber(text), shown);
}

// Length of the UTF-8 sequence at text[pos] when it is well formed (a lead byte and its
// continuation bytes), else 1: how the readers count characters.
std::size_t sequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t len = lead >= 0xF0 && lead <= 0xF4   ? 4
                            : lead >= 0xE0 && lead <= 0xEF ? 3
                            : lead >= 0xC2 && lead <= 0xDF ? 2
                                                           : 1;
    if (pos + len > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return len;
}

// The text with every multi-byte character replaced by "~": one character that, like any
// of its bytes, cannot be part of a number and is no hemisphere letter.
std::string oneBytePerCharacter(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = sequenceLength(text, pos);
        out.push_back(len == 1 ? text[pos] : '~');
        pos += len;
    }
    return out;
}

void checkReader(std::string_view text, Axis axis) {
    const auto read = [axis](std::string_view t) {
        return axis == Axis::Lat ? datlattorad(t, kPi) : datlontorad(t, kPi);
    };
    const AxisForm form = formOf(axis);
    const std::string shown(text.substr(0, 200));
    const double value = read(text);
    if (text.empty()) {
        FUZZ_CHECK(sameBits(value, kEmptyCoordinate), shown);
        return;
    }
    // Widest slices: degrees 99 or 999, minutes 999999 (or -99 / -99999 with a sign).
    const double maxDegrees = (axis == Axis::Lat ? 99.0 : 999.0) + 999999.0 / 60.0;
    FUZZ_CHECK(std::isfinite(value) && std::fabs(value) <= maxDegrees * kPi / 180.0 * (1 + 1e-15),
               shown + " -> " + describe(value));

    // The last character alone gives the sign, and only the exact upper-case letter.
    std::string body(text.substr(0, text.size() - 1));
    const double north = read(body + form.positiveLetter);
    const double south = read(body + form.negativeLetter);
    const double lower = read(body + static_cast<char>(form.negativeLetter - 'A' + 'a'));
    FUZZ_CHECK(sameBits(south, -north), shown + ": " + describe(south) + " vs " + describe(north));
    FUZZ_CHECK(sameBits(lower, north), shown);

    // Positions count characters, and only the degree and minute slices and the last
    // character are looked at.
    const std::string ascii = oneBytePerCharacter(text);
    FUZZ_CHECK(sameBits(read(ascii), value), shown + " as " + ascii.substr(0, 200));
    const std::size_t looked = form.degreeWidth + 7;  // degrees, skipped character, 6 of minutes
    if (ascii.size() > looked + 1) {
        const std::string cut = ascii.substr(0, looked) + ascii.back();
        FUZZ_CHECK(sameBits(read(cut), value), shown + " cut to " + cut);
    }
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkLeadingNumber(text);
    checkReader(text, Axis::Lat);
    checkReader(text, Axis::Lon);
    return 0;
}
