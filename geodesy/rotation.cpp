// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/rotation.h"

#include <array>
#include <cmath>

#include "geodesy/math_functions.h"
#include "geodesy/sphere.h"

namespace vantorel {

bool RotateLine(LineState& state, float rota) {
    const double pi = state.Pi;
    const GeoPoint a = state.Pivot;
    const GeoPoint b = state.ArmPoint;

    // The sense of the turn comes from rota reduced to (-180, 180]; the turn itself uses
    // rota as given, so every angle turns the arm by itself.
    double reduced = std::fmod(static_cast<double>(rota), 360.0);
    if (reduced > 180.0) {
        reduced -= 360.0;
    } else if (reduced <= -180.0) {
        reduced += 360.0;
    }
    const bool clockwise = reduced >= 0.0;

    // Each sine and cosine is taken once and used wherever the formulas name it: the same
    // function of the same argument gives the same bits, in less than half the calls.
    const double cosALat = math::cos(a.lat);
    const double sinALat = math::sin(a.lat);
    const double sinBLat = math::sin(b.lat);
    // The arm's arc by the spherical law of cosines, with the sines and cosines above.
    const double d = ARCCOS(cosALat * math::cos(b.lat) * math::cos(b.lon - a.lon) + sinBLat * sinALat, pi);
    const double sinD = math::sin(d);
    const double cosD = math::cos(d);
    const double rotaRad = static_cast<double>(rota) * pi / 180.0;
    const double e = ARCCOS(sinD * math::cos(rotaRad) * sinD + cosD * cosD, pi);
    if (d == 0.0) {
        return false;
    }
    // Size of the turn recovered from the chord, and the arm's own bearing angle.
    const double w = ARCCOS((math::cos(e) - cosD * cosD) / (sinD * sinD), pi);
    const double bearing = ARCCOS((sinBLat - cosD * sinALat) / (sinD * cosALat), pi);

    std::array<double, 2> candBearing{bearing - w, bearing + w};
    std::array<double, 2> candLat{};
    std::array<double, 2> candOffset{};
    std::array<double, 2> candLon{};
    for (std::size_t k = 0; k < 2; ++k) {
        candLat[k] = ARCSIN(cosALat * sinD * math::cos(candBearing[k]) + sinALat * cosD, pi);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        candOffset[k] = ARCSIN(math::sin(candBearing[k]) * sinD / math::cos(candLat[k]), pi);
    }
    // An arm on the pivot's meridian counts as lying east: its bearing angle (0 north,
    // pi south) is then the true bearing, and the east rules below turn it correctly.
    const double dlon = b.lon - a.lon;
    const bool armWest = dlon < 0.0;
    const double s = armWest ? -1.0 : 1.0;
    for (std::size_t k = 0; k < 2; ++k) {
        candLon[k] = s * candOffset[k] + a.lon;
    }
    const bool armEast = !armWest && !std::isnan(dlon);
    const std::size_t chosen = (armEast == clockwise) ? 1 : 0;
    state.RotatedPoint = GeoPoint{candLat[chosen], candLon[chosen]};
    return true;
}

}  // namespace vantorel
