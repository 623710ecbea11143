// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the reader of typed texts. The first byte picks the field (latitude,
// longitude, heading, length, height), the rest is the typed text. Either the text is
// refused with a reason and no plain text (whose quotes of the text typed are whole characters
// of it: a refusal of well-formed UTF-8 is well-formed UTF-8), or it is read as a plain text that
// - is in the field's plain form (a decimal-minute text of the axis, or a plain number),
// - names a position on the earth (latitude within 90 degrees, longitude within 180),
// - reads back as itself, so the window shows what the line is calculated from, and
// - for a length, is not negative.

#include "typed/typed_text.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_forms.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel::fuzz {
namespace {

// An optional "-", digits, and optionally "." and more digits.
bool isPlainNumber(std::string_view t) {
    std::size_t i = t.starts_with('-') ? 1 : 0;
    const std::size_t intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
    }
    if (i == intStart) {
        return false;
    }
    if (i == t.size()) {
        return true;
    }
    if (t[i] != '.' || i + 1 == t.size()) {
        return false;
    }
    return allDigits(t.substr(i + 1));
}

// True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
// sequence longer than its code point needs, no surrogates, nothing beyond U+10FFFF.
bool isWellFormedUtf8(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto lead = static_cast<unsigned char>(t[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || length > t.size() - i) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0U) != 0x80U) {
                return false;
            }
        }
        const auto second = length > 1 ? static_cast<unsigned char>(t[i + 1]) : 0U;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second >= 0x90)) {
            return false;
        }
        i += length;
    }
    return true;
}

// What a reading gave, for a finding: the plain text, or the refusal.
std::string shownReading(const Result<std::string>& r) { return r.ok() ? *r : "refused: " + r.refusal().message; }

void checkPosition(const std::string& plain, Axis axis, const std::string& shown) {
    FUZZ_CHECK(isDecimalMinuteText(plain, axis), shown + " -> " + plain);
    const double radians = axis == Axis::Lat ? datlattorad(plain, kPi) : datlontorad(plain, kPi);
    const double limit = axis == Axis::Lat ? 90.0 : 180.0;
    FUZZ_CHECK(std::fabs(radians * 180.0 / kPi) <= limit + 1e-9, shown + " -> " + plain);
    const Result<std::string> again = axis == Axis::Lat ? readLatitudeText(plain) : readLongitudeText(plain);
    FUZZ_CHECK(again.ok() && *again == plain, shown + " -> " + plain + " -> " + shownReading(again));
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const unsigned field = data[0] % 5U;
    static constexpr const char* kNames[] = {"latitude", "longitude", "heading", "length", "height"};
    static constexpr Result<std::string> (*kReaders[])(std::string_view) = {
        readLatitudeText, readLongitudeText, readHeadingText, readLengthText, readHeightText};
    const std::string shown = std::string(kNames[field]) + " \"" + text.substr(0, 300) + "\"";
    const Result<std::string> r = kReaders[field](text);

    if (!r.ok()) {
        FUZZ_CHECK(!r.refusal().message.empty(), shown + " refused without a reason");
        FUZZ_CHECK(!isWellFormedUtf8(text) || isWellFormedUtf8(r.refusal().message),
                   shown + " refused with a broken character: " + r.refusal().message);
        return 0;
    }
    const std::string& plain = *r;
    if (field == 0 || field == 1) {
        checkPosition(plain, field == 0 ? Axis::Lat : Axis::Lon, shown);
        return 0;
    }
    FUZZ_CHECK(isPlainNumber(plain), shown + " -> " + plain);
    const Result<std::string> again = kReaders[field](plain);
    FUZZ_CHECK(again.ok() && *again == plain, shown + " -> " + plain + " -> " + shownReading(again));
    if (field == 3) {
        FUZZ_CHECK(!plain.starts_with('-') || plain.find_first_not_of("-0.") == std::string::npos,
                   shown + " -> " + plain);
    }
    return 0;
}
