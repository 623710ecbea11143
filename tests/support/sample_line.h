// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sample line's twelve texts as Calculate gives them from endpoint 1 (heading 240, 3300
// feet): the one fixture of a solved line for the tests, the benchmarks and the fuzzers that
// write or add its files. Its inputs are the window's and the page's sample
// (solver/line_messages.h); the line solution's tests check that Calculate gives these texts.

#include <string>
#include <string_view>

#include "solver/line_messages.h"
#include "solver/line_solution.h"

namespace vantorel::test_support {

inline LineTexts sampleLineTexts(std::string_view heading = kSampleHeading) {
    LineTexts t;
    t.Elat1 = std::string(kSampleEndpoint.lat);
    t.Elon1 = std::string(kSampleEndpoint.lon);
    t.CenterLat = std::string(kSampleCenter.lat);
    t.CenterLon = std::string(kSampleCenter.lon);
    t.Elat2 = "42:06.902N";
    t.Elon2 = "076:54.740W";
    t.NSlat1 = "N420710";
    t.NSlon1 = "W0765407";
    t.NSlat2 = "N420655";
    t.NSlon2 = "W0765444";
    t.FTdir = std::string(heading);
    t.Lwidth = std::string(kSampleLength);
    return t;
}

// The fields right after start-up: the sample's inputs alone.
inline LineTexts sampleInputTexts() {
    LineTexts t;
    t.Elat1 = std::string(kSampleEndpoint.lat);
    t.Elon1 = std::string(kSampleEndpoint.lon);
    t.FTdir = std::string(kSampleHeading);
    t.Lwidth = std::string(kSampleLength);
    return t;
}

}  // namespace vantorel::test_support
