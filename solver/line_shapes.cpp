// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_shapes.h"

#include <cmath>
#include <string>

#include "core/joined.h"
#include "geodesy/constants.h"
#include "geodesy/math_functions.h"

namespace vantorel {

namespace {

constexpr double kDegreesPerTurn = 2.0 * kDegreesPerHalfTurn;

double radiansOf(double deg) { return deg * kPi / kDegreesPerHalfTurn; }

}  // namespace

double longitudeFromMinus180Deg(double lonDeg) {
    if (lonDeg >= -kDegreesPerHalfTurn && lonDeg < kDegreesPerHalfTurn) {
        return lonDeg;
    }
    double turned = std::fmod(lonDeg + kDegreesPerHalfTurn, kDegreesPerTurn);
    if (turned < 0.0) {
        turned += kDegreesPerTurn;
    }
    return turned - kDegreesPerHalfTurn;
}

double headingWithinTurnDeg(double headingDeg) {
    double turned = std::fmod(headingDeg, kDegreesPerTurn);
    if (turned < 0.0) {
        turned += kDegreesPerTurn;
    }
    // A heading just below 0 can come back as a whole turn: it is 0.
    return turned >= kDegreesPerTurn ? 0.0 : turned + 0.0;
}

// The corners are offset on the plane that touches the sphere at each end: east and north
// in kilometres, one degree of latitude 111.195 km, one degree of longitude that times the
// cosine of the latitude. The direction of the segment is taken at its middle latitude.
// For widths up to kMaxCorridorWidthFt (half a width of 1.5 km) the offset distance on the
// sphere differs from the flat one by less than one part in ten million; the longitude
// scale taken at the end's own latitude rather than the corner's moves a corner by at most
// tan(latitude) * 2.4e-4 of its east-west offset (0.3 m at 42 degrees, 2 m at 80 degrees,
// for the widest corridor; a hundredth of that for 100 ft); the great circle's turn along a
// line up to 10 km long tilts the ends by less than 0.1 degree, which shifts a corner
// along the line, not across it.
Result<CorridorCorners> corridorCorners(DegreePoint p1, DegreePoint p2, double widthFt) {
    if (!(widthFt > 0.0) || widthFt > kMaxCorridorWidthFt) {
        return refused(joined({answerLabel(Answer::CorridorWidth),
                               ": the corridor's total width must be more than 0 feet and at most ",
                               std::to_string(static_cast<int>(kMaxCorridorWidthFt)), " feet."}),
                       Answer::CorridorWidth);
    }
    const double dLonDeg = longitudeFromMinus180Deg(p2.lonDeg - p1.lonDeg);
    const double midLatRad = radiansOf((p1.latDeg + p2.latDeg) / 2.0);
    const double eastKm = dLonDeg * math::cos(midLatRad) * kKmPerDegree;
    const double northKm = (p2.latDeg - p1.latDeg) * kKmPerDegree;
    const double lengthKm = std::hypot(eastKm, northKm);
    if (!(lengthKm > 0.0)) {
        return refused(
            "The two whole-second endpoints are the same point, so the line has no direction for a corridor; make "
            "the line longer.");
    }
    // Half the width along the normal to the left of the direction p1 -> p2.
    const double halfKm = widthFt / kFeetPerKm / 2.0;
    const double leftEastKm = -northKm / lengthKm * halfKm;
    const double leftNorthKm = eastKm / lengthKm * halfKm;
    const auto offset = [&](DegreePoint p, double side) {
        const double kmPerLonDeg = kKmPerDegree * math::cos(radiansOf(p.latDeg));
        return DegreePoint{p.latDeg + side * leftNorthKm / kKmPerDegree,
                           longitudeFromMinus180Deg(p.lonDeg + side * leftEastKm / kmPerLonDeg)};
    };
    const CorridorCorners corners = {offset(p1, 1.0), offset(p2, 1.0), offset(p2, -1.0), offset(p1, -1.0)};
    for (const DegreePoint& c : corners) {
        if (!(std::abs(c.latDeg) < 90.0) || !std::isfinite(c.lonDeg)) {
            return refused(joined({answerLabel(Answer::CorridorWidth),
                                   ": a corner of the corridor would lie past the pole; make the corridor narrower."}),
                           Answer::CorridorWidth);
        }
    }
    return corners;
}

std::vector<std::array<DegreePoint, 2>> piecesWithin180(DegreePoint p1, DegreePoint p2) {
    // A point on the meridian belongs to the side of the other point.
    const auto onSideOf = [](DegreePoint p, const DegreePoint& other) {
        if (std::abs(p.lonDeg) == kDegreesPerHalfTurn) {
            p.lonDeg = other.lonDeg < 0.0 ? -kDegreesPerHalfTurn : kDegreesPerHalfTurn;
        }
        return p;
    };
    p1 = onSideOf(p1, p2);
    p2 = onSideOf(p2, p1);
    const double dLonDeg = p2.lonDeg - p1.lonDeg;
    if (std::abs(dLonDeg) <= kDegreesPerHalfTurn) {
        return {{p1, p2}};
    }
    // The shorter way goes across 180: measure the longitude on through it.
    const double meridian1 = p1.lonDeg > 0.0 ? kDegreesPerHalfTurn : -kDegreesPerHalfTurn;
    const double unwrappedDLonDeg = dLonDeg > 0.0 ? dLonDeg - kDegreesPerTurn : dLonDeg + kDegreesPerTurn;
    // Straight in longitude and latitude, as the formats draw a segment.
    const double t = (meridian1 - p1.lonDeg) / unwrappedDLonDeg;
    const double crossingLatDeg = p1.latDeg + t * (p2.latDeg - p1.latDeg);
    return {{p1, DegreePoint{crossingLatDeg, meridian1}}, {DegreePoint{crossingLatDeg, -meridian1}, p2}};
}

}  // namespace vantorel
