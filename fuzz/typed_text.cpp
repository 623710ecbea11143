// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the reader of typed texts. The first byte picks the field (latitude,
// longitude, heading, length, height), the rest is the typed text. Either the text is
// refused with a reason and no plain text, or it is read as a plain text that
// - is in the field's plain form (a decimal-minute text of the axis, or a plain number),
// - names a position on the earth (latitude within 90 degrees, longitude within 180),
// - reads back as itself, so the window shows what the line is calculated from, and
// - for a length, is not negative.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_forms.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/typed_text.h"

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

void checkPosition(const TypedReading& r, Axis axis, const std::string& shown) {
    FUZZ_CHECK(isDecimalMinuteText(r.plain, axis), shown + " -> " + r.plain);
    const double radians = axis == Axis::Lat ? datlattorad(r.plain, kPi) : datlontorad(r.plain, kPi);
    const double limit = axis == Axis::Lat ? 90.0 : 180.0;
    FUZZ_CHECK(std::fabs(radians * 180.0 / kPi) <= limit + 1e-9, shown + " -> " + r.plain);
    const TypedReading again = axis == Axis::Lat ? readLatitudeText(r.plain) : readLongitudeText(r.plain);
    FUZZ_CHECK(again.ok() && again.plain == r.plain, shown + " -> " + r.plain + " -> " + again.plain + again.refusal);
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
    static constexpr TypedReading (*kReaders[])(std::string_view) = {readLatitudeText, readLongitudeText, readHeadingText,
                                                                     readLengthText, readHeightText};
    const std::string shown = std::string(kNames[field]) + " \"" + text.substr(0, 300) + "\"";
    const TypedReading r = kReaders[field](text);

    if (!r.ok()) {
        FUZZ_CHECK(r.plain.empty(), shown + " refused but read as " + r.plain);
        return 0;
    }
    if (field == 0 || field == 1) {
        checkPosition(r, field == 0 ? Axis::Lat : Axis::Lon, shown);
        return 0;
    }
    FUZZ_CHECK(isPlainNumber(r.plain), shown + " -> " + r.plain);
    const TypedReading again = kReaders[field](r.plain);
    FUZZ_CHECK(again.ok() && again.plain == r.plain, shown + " -> " + r.plain + " -> " + again.plain + again.refusal);
    if (field == 3) {
        FUZZ_CHECK(!r.plain.starts_with('-') || r.plain.find_first_not_of("-0.") == std::string::npos,
                   shown + " -> " + r.plain);
    }
    return 0;
}
