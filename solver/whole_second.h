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
    GeoPoint point;                  // the chosen position, radians, 64-bit
};
// Empty when no candidate has a distance (a point that is not a number).
std::optional<WholeSecondTexts> nearestWholeSecond(LineState& state, GeoPoint endpoint, GeoPoint center);

// Whether the two whole-second points lie inside the line from endpoint1 through center to
// endpoint2, measured along the great circle from endpoint 1 to endpoint 2: second1 between
// endpoint 1 and the centre, second2 between the centre and endpoint 2. A point counts as on a
// boundary within kWholeSecondSlackArc of it, the arc (about 0.9 m) within which distance()
// measures two points as one, which is as finely as the search that chose them can tell.
// Radians, 64-bit.
bool wholeSecondsInsideLine(GeoPoint endpoint1, GeoPoint center, GeoPoint endpoint2, GeoPoint second1, GeoPoint second2,
                            double pi);
double wholeSecondSlackArc(double pi);

// The sides of one whole second at a latitude (radians), feet: north-south, and east-west.
struct WholeSecondSize {
    double northSouthFt = 0.0;
    double eastWestFt = 0.0;
};
WholeSecondSize wholeSecondSize(double lat);

// A length (feet, a multiple of 10) from which a line at this latitude has whole-second ends
// inside it whatever its heading: twice the second's two sides, so that each end has a whole
// second of its own on its own side of the centre, and enough that the nearest whole second
// to the centre lies no farther beyond its end than the slack above.
double shortestLineForWholeSecondsFt(double lat, double pi);

}  // namespace vantorel
