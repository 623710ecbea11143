// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the four coordinate writers on arbitrary 64-bit values.
//
// The first 8 bytes are the angle in radians, bit for bit (NaN, infinities, subnormals and
// negative zero included); the same bits are also scaled into +-18 radians, where the
// degree fields still fit, so most runs exercise real texts. For each angle:
// - a text exists exactly when the angle is finite and its whole degrees fit the field;
// - every text has the form's width and characters, minutes and seconds 00 to 59, and the
//   hemisphere letter of the angle's sign;
// - a decimal-minute text lies within half a thousandth of a minute (plus the carry at
//   59.97 seconds) of the angle, a whole-second text within half a second;
// - a decimal-minute text read back and written again gives the same text, except the
//   all-zero south or west text, which reads back as zero and is written north or east.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_forms.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel::fuzz {
namespace {

double toSeconds(double radians) { return radians * 180.0 / kPi * 3600.0; }

void checkWriters(double angle, Axis axis) {
    const bool lat = axis == Axis::Lat;
    const AxisForm form = formOf(axis);
    const double limit = lat ? 100.0 : 1000.0;
    const std::optional<std::string> dec = lat ? radlattodec(angle, kPi) : radlontodec(angle, kPi);
    const std::optional<std::string> sec = lat ? radlattosec(angle, kPi) : radlontosec(angle, kPi);
    const std::string shown = std::string(lat ? "latitude " : "longitude ") + describe(angle);

    const double degrees = std::fabs(angle * 180.0 / kPi);
    const bool fits = std::isfinite(degrees) && degrees < limit - 1.0 / 3600.0;
    const bool cannotFit = !std::isfinite(angle) || !std::isfinite(degrees) || degrees >= limit;
    for (const std::optional<std::string>* text : {&dec, &sec}) {
        if (fits) {
            FUZZ_CHECK(text->has_value(), shown + ": no text although the degrees fit");
        }
        if (cannotFit) {
            FUZZ_CHECK(!text->has_value(), shown + ": " + **text);
        }
    }
    const char letter = angle < 0.0 ? form.negativeLetter : form.positiveLetter;

    if (dec) {
        FUZZ_CHECK(isDecimalMinuteText(*dec, axis), shown + " -> " + *dec);
        FUZZ_CHECK(dec->back() == letter, shown + " -> " + *dec);
        const double back = lat ? datlattorad(*dec, kPi) : datlontorad(*dec, kPi);
        // Half a thousandth of a minute is 0.03 s; seconds from 59.97 carry, 0.03 s at most.
        FUZZ_CHECK(std::fabs(toSeconds(back) - toSeconds(angle)) <= 0.0301, shown + " -> " + *dec);
        const std::optional<std::string> again = lat ? radlattodec(back, kPi) : radlontodec(back, kPi);
        FUZZ_CHECK(again.has_value(), shown + " -> " + *dec + " -> no text");
        std::string expected = *dec;
        if (expected.substr(0, expected.size() - 1).find_first_not_of("0:.") == std::string::npos) {
            expected.back() = form.positiveLetter;  // the all-zero text reads back as zero
        }
        FUZZ_CHECK(*again == expected, shown + " -> " + *dec + " -> " + *again);
    }
    if (sec) {
        FUZZ_CHECK(isWholeSecondText(*sec, axis), shown + " -> " + *sec);
        FUZZ_CHECK(sec->front() == letter, shown + " -> " + *sec);
        // Writing rounds the 32-bit seconds to a whole second: half a second and the float's
        // rounding of seconds below 1000 degrees.
        const double error = std::fabs(wholeSecondTextSeconds(*sec, axis) - toSeconds(angle));
        FUZZ_CHECK(error <= 0.5001, shown + " -> " + *sec);
    }
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel::fuzz;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    double raw = 0.0;
    std::memcpy(&raw, &bits, sizeof raw);
    const double scaled = static_cast<double>(static_cast<std::int64_t>(bits)) / 9223372036854775808.0 * 18.0;
    for (const double angle : {raw, scaled}) {
        checkWriters(angle, Axis::Lat);
        checkWriters(angle, Axis::Lon);
    }
    return 0;
}
