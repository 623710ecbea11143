// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "core/result.h"

namespace vantorel {

// The shapes that the map and airspace formats draw of a solved line, in decimal degrees
// (64-bit), north and east positive. Standard library only, like the rest of the engine.

struct DegreePoint {
    double latDeg = 0.0;  // -90 to 90
    double lonDeg = 0.0;  // -180 to 180 where a function says so
};

// The longitude in degrees moved by whole turns into -180 (included) to 180 (excluded), as
// GPX and the corridor's arithmetic want it: 180 becomes -180. (The engine's
// longitudeWithinHalfTurn, in radians, keeps both -180 and 180, so that a point on the
// meridian keeps the hemisphere its text names.) A longitude already in the range is
// returned unchanged, bit for bit.
double longitudeFromMinus180Deg(double lonDeg);

// A heading in degrees brought by whole turns into 0 (included) to 360 (excluded), as a text
// that describes the line in words states it: 450 is 90, -60 is 300, and -0 is 0.
double headingWithinTurnDeg(double headingDeg);

// The widest corridor the flat offset below is stated for, feet.
inline constexpr double kMaxCorridorWidthFt = 10000.0;

// A rectangle around the segment from p1 to p2: corners[0] and corners[3] lie on either
// side of p1, corners[1] and corners[2] on either side of p2, each half the width from the
// segment, perpendicular to it; in this order the four corners go round the rectangle
// without crossing. Longitudes of the corners within -180 to 180.
using CorridorCorners = std::array<DegreePoint, 4>;

// The corridor of total width widthFt (feet, more than 0 and at most kMaxCorridorWidthFt)
// around the segment p1-p2 (the shorter way round, across the 180th meridian too). Refused
// for a width out of that range, when the two points are the same (the segment has no
// direction) and when a corner would lie beyond a pole.
Result<CorridorCorners> corridorCorners(DegreePoint p1, DegreePoint p2, double widthFt);

// The segment p1-p2 (longitudes within -180 to 180) as pieces that never cross the 180th
// meridian: the segment itself, or, when the shorter way between the points crosses it,
// two pieces that meet it at the same latitude, at +180 on the eastern side and -180 on
// the western. A point on the meridian itself is taken on the side of the other point.
std::vector<std::array<DegreePoint, 2>> piecesWithin180(DegreePoint p1, DegreePoint p2);

}  // namespace vantorel
