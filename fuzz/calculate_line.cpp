// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the whole solve, calculateLine, from arbitrary input texts in both modes.
//
// Input: lines separated by LF: the mode ("center..." for the centre-known mode, anything
// else for endpoint-known), then the latitude, longitude, heading and length texts; a
// missing line is an empty text. Each input is solved with a fresh LineState and again with
// one whose every value (but Pi) is NaN: the results must be the same, since no call reads
// what an earlier one left there. Then either
// - the line solves: the given texts come back as the typed-text reader gives them (the
//   plain form), the other eight are well-formed, latitudes lie within 90 degrees and
//   longitudes within 180, the centre is the value of its texts, each whole-second text lies
//   within a little over a second of its endpoint, the two whole seconds differ, and every
//   point is finite; or
// - it does not: the error names a field and says what is wrong in plain text; the given
//   texts are as typed when an input was refused, else their plain form; the others are
//   empty or well-formed texts written before the failure (in the order they are written);
//   a refused line hands on no point (its result holds none).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_forms.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "solver/line_fields.h"
#include "solver/line_solution.h"
#include "typed/typed_text.h"

namespace vantorel::fuzz {
namespace {

LineInput parseInput(std::string_view data) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (lines.size() < 5 && pos <= data.size()) {
        const std::size_t end = std::min(data.find('\n', pos), data.size());
        lines.emplace_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    lines.resize(5);
    LineInput input;
    input.mode = !lines[0].empty() && (lines[0][0] == 'c' || lines[0][0] == 'C') ? SolveMode::CenterKnown
                                                                                 : SolveMode::EndpointKnown;
    input.lat = lines[1];
    input.lon = lines[2];
    input.heading = lines[3];
    input.length = lines[4];
    return input;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool samePoint(GeoPoint a, GeoPoint b) { return sameBits(a.lat, b.lat) && sameBits(a.lon, b.lon); }

bool sameResult(const LineResult& a, const LineResult& b) {
    const LineTexts& x = a.texts;
    const LineTexts& y = b.texts;
    const bool texts = x.Elat1 == y.Elat1 && x.Elon1 == y.Elon1 && x.CenterLat == y.CenterLat &&
                       x.CenterLon == y.CenterLon && x.Elat2 == y.Elat2 && x.Elon2 == y.Elon2 && x.NSlat1 == y.NSlat1 &&
                       x.NSlon1 == y.NSlon1 && x.NSlat2 == y.NSlat2 && x.NSlon2 == y.NSlon2;
    const bool errors =
        a.ok() == b.ok() &&
        (a.ok() || (a.refusal().field == b.refusal().field && a.refusal().message == b.refusal().message));
    return texts && errors &&
           (!a.ok() || (samePoint(a.solution().Endpoint1, b.solution().Endpoint1) &&
                        samePoint(a.solution().Center, b.solution().Center) &&
                        samePoint(a.solution().Endpoint2, b.solution().Endpoint2)));
}

struct Slot {
    const std::string* text;
    Axis axis;
    bool wholeSecond;
};

// The eight texts a Calculate writes, in the order it writes them.
std::array<Slot, 8> outputSlots(const LineTexts& t, bool endpointKnown) {
    return {{
        {endpointKnown ? &t.CenterLat : &t.Elat1, Axis::Lat, false},
        {endpointKnown ? &t.CenterLon : &t.Elon1, Axis::Lon, false},
        {&t.Elat2, Axis::Lat, false},
        {&t.Elon2, Axis::Lon, false},
        {&t.NSlat1, Axis::Lat, true},
        {&t.NSlon1, Axis::Lon, true},
        {&t.NSlat2, Axis::Lat, true},
        {&t.NSlon2, Axis::Lon, true},
    }};
}

std::string describeInput(const LineInput& in) {
    return std::string(in.mode == SolveMode::CenterKnown ? "center" : "endpoint") + " lat=\"" + in.lat + "\" lon=\"" +
           in.lon + "\" heading=\"" + in.heading + "\" length=\"" + in.length + "\"";
}

double degreesOf(double radians) { return radians * 180.0 / kPi; }

// The given point's two texts as a Calculate must return them: every input read, so their
// plain forms; or one refused, so all as typed.
struct GivenTexts {
    std::string lat, lon;
    bool read;
};

GivenTexts expectedGiven(const LineInput& in) {
    const Result<std::string> lat = readLatitudeText(in.lat);
    const Result<std::string> lon = readLongitudeText(in.lon);
    const bool read = lat.ok() && lon.ok() && readLengthText(in.length).ok() && readHeadingText(in.heading).ok();
    return read ? GivenTexts{*lat, *lon, true} : GivenTexts{in.lat, in.lon, false};
}

void checkSolved(const LineInput& in, const LineResult& r, const std::string& shown) {
    const LineTexts& t = r.texts;
    const LineSolution& s = r.solution();
    const bool endpointKnown = in.mode == SolveMode::EndpointKnown;
    for (const GeoPoint p : {s.Endpoint1, s.Center, s.Endpoint2}) {
        FUZZ_CHECK(std::isfinite(p.lat) && std::isfinite(p.lon), shown);
    }
    const std::array<Slot, 8> computed = outputSlots(t, endpointKnown);
    for (const Slot& slot : computed) {
        const bool good =
            slot.wholeSecond ? isWholeSecondText(*slot.text, slot.axis) : isDecimalMinuteText(*slot.text, slot.axis);
        FUZZ_CHECK(good, shown + " wrote \"" + *slot.text + "\"");
        // Every point lies on the earth: latitudes within 90 degrees, longitudes within 180.
        const double seconds = slot.wholeSecond ? wholeSecondTextSeconds(*slot.text, slot.axis)
                                                : degreesOf(slot.axis == Axis::Lat ? datlattorad(*slot.text, kPi)
                                                                                   : datlontorad(*slot.text, kPi)) *
                                                      3600.0;
        FUZZ_CHECK(std::fabs(seconds) <= (slot.axis == Axis::Lat ? 90.0 : 180.0) * 3600.0 + 1e-6,
                   shown + " wrote " + *slot.text);
    }
    // The given point's texts come back in their plain form.
    const GivenTexts given = expectedGiven(in);
    FUZZ_CHECK(given.read, shown + ": solved from an input the reader refuses");
    FUZZ_CHECK((endpointKnown ? t.Elat1 : t.CenterLat) == given.lat, shown);
    FUZZ_CHECK((endpointKnown ? t.Elon1 : t.CenterLon) == given.lon, shown);

    // The centre is the value of its texts in both modes. (A centre just west of the prime
    // meridian is -0 written "000:00.000W", read back as -0 and then written east; both
    // zeros are the same value.)
    FUZZ_CHECK(s.Center.lat == datlattorad(t.CenterLat, kPi), shown);
    FUZZ_CHECK(s.Center.lon == datlontorad(t.CenterLon, kPi), shown);
    if (endpointKnown) {
        FUZZ_CHECK(sameBits(s.Endpoint1.lat, datlattorad(given.lat, kPi)), shown);
        FUZZ_CHECK(sameBits(s.Endpoint1.lon, datlontorad(given.lon, kPi)), shown);
        FUZZ_CHECK(t.CenterLat == radlattodec(s.Center.lat, kPi), shown);
        FUZZ_CHECK(t.CenterLon == radlontodec(s.Center.lon, kPi), shown);
    } else {
        FUZZ_CHECK(t.Elat1 == radlattodec(s.Endpoint1.lat, kPi), shown);
        FUZZ_CHECK(t.Elon1 == radlontodec(s.Endpoint1.lon, kPi), shown);
    }
    FUZZ_CHECK(t.Elat2 == radlattodec(s.Endpoint2.lat, kPi), shown);
    FUZZ_CHECK(t.Elon2 == radlontodec(s.Endpoint2.lon, kPi), shown);

    // Each whole-second text is one of the two whole seconds next to its endpoint, so within
    // a second of it (with room for the 32-bit seconds of the split).
    const auto near = [](const std::string& text, Axis axis, double radians) {
        return std::fabs(wholeSecondTextSeconds(text, axis) - degreesOf(radians) * 3600.0) <= 1.01;
    };
    FUZZ_CHECK(near(t.NSlat1, Axis::Lat, s.Endpoint1.lat), shown + " NSlat1 " + t.NSlat1);
    FUZZ_CHECK(near(t.NSlon1, Axis::Lon, s.Endpoint1.lon), shown + " NSlon1 " + t.NSlon1);
    FUZZ_CHECK(near(t.NSlat2, Axis::Lat, s.Endpoint2.lat), shown + " NSlat2 " + t.NSlat2);
    FUZZ_CHECK(near(t.NSlon2, Axis::Lon, s.Endpoint2.lon), shown + " NSlon2 " + t.NSlon2);
    // The two ends never share a whole second: such a line is refused as too short.
    FUZZ_CHECK(t.NSlat1 != t.NSlat2 || t.NSlon1 != t.NSlon2, shown + " both ends at " + t.NSlat1 + " " + t.NSlon1);
}

bool isPlainText(std::string_view s) {
    for (const char c : s) {
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// The message without the parts of typed texts that it quotes, which may hold any bytes;
// nothing when a typed text holds a quote itself, since the quoted parts cannot then be told.
std::optional<std::string> withoutQuoted(const std::string& message, const LineInput& in) {
    for (const std::string* typed : {&in.lat, &in.lon, &in.heading, &in.length}) {
        if (typed->find('"') != std::string::npos) {
            return std::nullopt;
        }
    }
    std::string own;
    bool inside = false;
    for (const char c : message) {
        if (c == '"') {
            inside = !inside;
        } else if (!inside) {
            own.push_back(c);
        }
    }
    return own;
}

void checkRefused(const LineInput& in, const LineResult& r, const std::string& shown) {
    const Refusal& e = r.refusal();
    FUZZ_CHECK(e.field.has_value(), shown + ": a refused line names no field");
    const int field = static_cast<int>(*e.field);
    FUZZ_CHECK(field >= static_cast<int>(Field::Elat1) && field <= static_cast<int>(Field::NSlon2), shown);
    const std::string label = std::string(fieldLabel(*e.field)) + ": ";
    FUZZ_CHECK(e.message.size() > label.size() && e.message.compare(0, label.size(), label) == 0,
               shown + " -> " + e.message);
    // Apart from the typed texts it quotes, the message is plain words and numbers.
    if (const std::optional<std::string> own = withoutQuoted(e.message, in)) {
        FUZZ_CHECK(isPlainText(*own), shown + " -> " + e.message);
        for (const char* bad : {"nan", "NaN", "inf"}) {
            FUZZ_CHECK(own->find(bad) == std::string::npos, shown + " -> " + e.message);
        }
    }

    const LineTexts& t = r.texts;
    const bool endpointKnown = in.mode == SolveMode::EndpointKnown;
    const GivenTexts given = expectedGiven(in);
    FUZZ_CHECK((endpointKnown ? t.Elat1 : t.CenterLat) == given.lat, shown);
    FUZZ_CHECK((endpointKnown ? t.Elon1 : t.CenterLon) == given.lon, shown);
    // The other texts in the order they are written: a finished prefix, then nothing.
    const std::array<Slot, 8> order = outputSlots(t, endpointKnown);
    bool ended = false;
    for (const Slot& slot : order) {
        if (slot.text->empty()) {
            ended = true;
            continue;
        }
        FUZZ_CHECK(!ended, shown + ": \"" + *slot.text + "\" written after a missing text; " + e.message);
        const bool good =
            slot.wholeSecond ? isWholeSecondText(*slot.text, slot.axis) : isDecimalMinuteText(*slot.text, slot.axis);
        FUZZ_CHECK(good, shown + " wrote \"" + *slot.text + "\"; " + e.message);
    }
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantorel;
    using namespace vantorel::fuzz;
    const LineInput input = parseInput(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string shown = describeInput(input).substr(0, 600);

    LineState fresh;
    fresh.Pi = kPi;
    const LineResult result = calculateLine(input, fresh);

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    LineState used;
    used.Pi = kPi;
    used.Pivot = used.RotatedPoint = used.ArmPoint = GeoPoint{nan, nan};
    used.DmsDegrees = nan;
    used.DmsMinutes = -1;
    used.DmsSeconds = std::numeric_limits<float>::quiet_NaN();
    FUZZ_CHECK(sameResult(calculateLine(input, used), result), shown + ": depends on what an earlier call left");

    if (result.ok()) {
        checkSolved(input, result, shown);
    } else {
        checkRefused(input, result, shown);
    }
    return 0;
}
