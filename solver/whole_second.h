// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "geodesy/line_state.h"

namespace vantorel {

// Splits an angle (radians, 64-bit) into state.DmsDegrees (rounded toward minus infinity,
// so -76.9 degrees gives -77), state.DmsMinutes (0 to 59, counted up from the degrees) and
// state.DmsSeconds (32-bit). A non-finite angle leaves minutes 0 and seconds NaN.
void SetDMS(LineState& state, double inrad);

// The two whole-second positions (radians, 64-bit) that enclose one coordinate: first the
// coordinate cut down to a whole arc-second toward minus infinity, then one arc-second
// above it. A coordinate already on a whole second gives itself twice. Uses SetDMS, so it
// leaves the coordinate's split in state.
struct SecondCandidates {
    double first = 0.0;
    double second = 0.0;
};
SecondCandidates wholeSecondCandidates(LineState& state, double coordinate);

// The whole-second texts of one endpoint: of the four whole-second positions around it,
// the one nearest the centre, so the rounded endpoint falls inside the line.
struct WholeSecondTexts {
    std::optional<std::string> lat;  // e.g. "N420710"; empty when it does not fit the form
    std::optional<std::string> lon;  // e.g. "W0765407"; empty when it does not fit the form
};
// Empty when no candidate has a distance (a point that is not a number).
std::optional<WholeSecondTexts> nearestWholeSecond(LineState& state, GeoPoint endpoint, GeoPoint center);

}  // namespace vantorel
