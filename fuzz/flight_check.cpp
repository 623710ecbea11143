// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a flight log on arbitrary bytes judged against three lines (the sample line,
// one across the 180th meridian, one across the equator), with settings from the first byte.
//
// - The check ends with a report, never a crash; a log that cannot be read has an error
//   and nothing else.
// - The log read from a stream in pieces gives the same report as the bytes held at once.
// - Every crossing lies between its two fixes in time, inside the line (its margin to the
//   nearer end 0 or more, its distance from the centre at most half the line), and has a
//   direction exactly when a direction was given; the crossing that counts is one of them,
//   "with" the direction.

#include <cmath>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "flight/crossing.h"
#include "fuzz/fuzz_check.h"
#include "tests/batch/trickle_buf.h"

namespace {

using namespace vantorel::flight;

const JudgedLine& lineNumber(unsigned which) {
    static const JudgedLine lines[] = {
        JudgedLine::between({42.0 + 7 / 60.0 + 10 / 3600.0, -(76.0 + 54 / 60.0 + 7 / 3600.0)},
                            {42.0 + 6 / 60.0 + 55 / 3600.0, -(76.0 + 54 / 60.0 + 44 / 3600.0)})
            .value(),
        JudgedLine::between({10.0, 179.99}, {10.0, -179.99}).value(),
        JudgedLine::between({-0.01, 10.0}, {0.01, 10.001}).value(),
    };
    return lines[which % 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unsigned first = size > 0 ? data[0] : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JudgedLine& line = lineNumber(first);
    CheckSettings s;
    s.kind = (first & 4) != 0 ? LineKind::Start : LineKind::Finish;
    if ((first & 8) != 0) {
        s.directionDeg = line.headingDeg() + 90.0;
    } else if ((first & 16) != 0) {
        s.directionFromTask = true;
    }
    s.after.kind = (first & 32) != 0 ? TimeBound::Kind::Task : TimeBound::Kind::None;
    s.before.kind = (first & 32) != 0 ? TimeBound::Kind::Time : TimeBound::Kind::None;
    s.before.timeOfDay = 12 * 3600;
    s.altitude = (first & 64) != 0 ? AltitudeSource::Pressure : AltitudeSource::Gnss;
    s.baseFt = 1500.0;
    s.topsFt = (first & 128) != 0 ? std::optional<double>(3000.0) : std::nullopt;

    const FlightReport r = checkFlight(bytes, "fuzz.igc", line, s);
    vantorel::testing::TrickleBuf buf(bytes, 1 + size % 4096);
    std::istream in(&buf);
    const FlightReport streamed = checkFlight(in, "fuzz.igc", line, s);
    FUZZ_CHECK(r.error == streamed.error, bytes);
    FUZZ_CHECK(r.crossings.size() == streamed.crossings.size() && r.counts == streamed.counts, bytes);
    if (!r.error.empty()) {
        FUZZ_CHECK(r.crossings.empty() && r.fixes == 0, bytes);
        return 0;
    }
    for (std::size_t i = 0; i < r.crossings.size(); ++i) {
        const Crossing& c = r.crossings[i];
        FUZZ_CHECK(c.centiseconds == streamed.crossings[i].centiseconds, bytes);
        FUZZ_CHECK(c.fixBefore * 100 <= c.centiseconds && c.centiseconds <= c.fixAfter * 100, bytes);
        FUZZ_CHECK(c.endMarginFt >= 0.0 && std::abs(c.alongFt) <= line.lengthFt() / 2 + 0.01, bytes);
        FUZZ_CHECK(c.courseDeg >= 0.0 && c.courseDeg < 360.0, bytes);
        FUZZ_CHECK((c.direction != Direction::None) == r.directionDeg.has_value(), bytes);
    }
    if (r.counts) {
        FUZZ_CHECK(*r.counts < r.crossings.size() && r.crossings[*r.counts].direction == Direction::With, bytes);
    }
    FUZZ_CHECK(!r.why.empty(), bytes);
    return 0;
}
