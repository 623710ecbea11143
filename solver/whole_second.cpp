// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/whole_second.h"

#include <array>
#include <cmath>
#include <limits>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/math_functions.h"
#include "geodesy/sphere.h"

namespace vantorel {

void SetDMS(LineState& state, double inrad) {
    const double ratio = inrad * kDegreesPerHalfTurn / state.Pi;
    state.DmsDegrees = std::floor(ratio);
    if (!std::isfinite(ratio)) {
        state.DmsMinutes = 0;
        state.DmsSeconds = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    const double minutesAndFraction = (ratio - state.DmsDegrees) * kMinutesPerDegree;
    state.DmsMinutes = static_cast<std::int16_t>(std::floor(minutesAndFraction));
    state.DmsSeconds = static_cast<float>((minutesAndFraction - state.DmsMinutes) * kSecondsPerMinute);
}

SecondCandidates wholeSecondCandidates(LineState& state, double coordinate) {
    SetDMS(state, coordinate);
    const float seconds = state.DmsSeconds;
    const float whole = std::floor(seconds);
    if (whole == seconds) {
        return {coordinate, coordinate};
    }
    const double degreesAndMinutes = state.DmsDegrees + state.DmsMinutes / kMinutesPerDegree;
    // The seconds term is narrowed to 32 bits before it is added; the candidates' last
    // bits depend on it.
    const auto secondsTerm = [](float s) {
        return static_cast<double>(static_cast<float>(static_cast<double>(s) / kSecondsPerDegree));
    };
    return {
        (degreesAndMinutes + secondsTerm(whole)) * state.Pi / kDegreesPerHalfTurn,
        (degreesAndMinutes + secondsTerm(whole + 1.0F)) * state.Pi / kDegreesPerHalfTurn,
    };
}

std::optional<WholeSecondTexts> nearestWholeSecond(LineState& state, GeoPoint endpoint, GeoPoint center) {
    const SecondCandidates lat = wholeSecondCandidates(state, endpoint.lat);
    const SecondCandidates lon = wholeSecondCandidates(state, endpoint.lon);
    const std::array<double, 2> lats{lat.first, lat.second};
    const std::array<double, 2> lons{lon.first, lon.second};

    // Each pair is measured against the centre as distance() measures it, from the 32-bit
    // values; the sines and cosines of the two candidate latitudes, of the centre's latitude
    // and of the two longitude differences are each taken once for the four pairs.
    const double centerLat = static_cast<float>(center.lat);
    const double centerLon = static_cast<float>(center.lon);
    const double cosCenterLat = math::cos(centerLat);
    const double sinCenterLat = math::sin(centerLat);
    std::array<double, 2> cosLat{};
    std::array<double, 2> sinLat{};
    std::array<double, 2> cosDlon{};
    for (std::size_t k = 0; k < 2; ++k) {
        const double candidateLat = static_cast<float>(lats[k]);
        cosLat[k] = math::cos(candidateLat);
        sinLat[k] = math::sin(candidateLat);
        cosDlon[k] = math::cos(centerLon - static_cast<double>(static_cast<float>(lons[k])));
    }

    // Pairs are tried (1,1), (1,2), (2,1), (2,2); a later pair wins only when strictly
    // nearer, so of equally near pairs the first tried stays.
    double best = 10000000.0;  // km, far beyond any distance on the sphere
    int bestLat = -1;
    int bestLon = -1;
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            const double d = distanceOfParts(cosLat[i], sinLat[i], cosCenterLat, sinCenterLat, cosDlon[j], state.Pi);
            if (d < best) {
                best = d;
                bestLat = static_cast<int>(i);
                bestLon = static_cast<int>(j);
            }
        }
    }
    if (bestLat < 0) {
        return std::nullopt;
    }
    // The texts come from the 64-bit candidates, not from the 32-bit values measured.
    return WholeSecondTexts{radlattosec(lats[bestLat], state.Pi), radlontosec(lons[bestLon], state.Pi),
                            GeoPoint{lats[bestLat], lons[bestLon]}};
}

namespace {

struct Vector {
    double x, y, z;
};

Vector unitVector(GeoPoint p) {
    const double cosLat = math::cos(p.lat);
    return {cosLat * math::cos(p.lon), cosLat * math::sin(p.lon), math::sin(p.lat)};
}

Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The angle of (x, y) from -pi to pi, through the engine's own arctangent so that every
// machine decides alike.
double angleOf(double y, double x, double pi) {
    if (x > 0.0) {
        return math::atan(y / x);
    }
    if (x < 0.0) {
        return y >= 0.0 ? math::atan(y / x) + pi : math::atan(y / x) - pi;
    }
    return y > 0.0 ? pi / 2.0 : (y < 0.0 ? -pi / 2.0 : 0.0);
}

}  // namespace

double wholeSecondSlackArc(double pi) { return ARCCOS(0.99999999999999, pi); }

bool wholeSecondsInsideLine(GeoPoint endpoint1, GeoPoint center, GeoPoint endpoint2, GeoPoint second1, GeoPoint second2,
                            double pi) {
    const Vector start = unitVector(endpoint1);
    const Vector normal = cross(start, unitVector(endpoint2));
    const double normalLength = math::squareRoot(dot(normal, normal));
    if (!(normalLength > 0.0)) {
        return false;
    }
    // The arc from endpoint 1 along the line to where a point lies across from it.
    const auto along = [&](GeoPoint p) {
        const Vector v = unitVector(p);
        return angleOf(dot(cross(start, v), normal) / normalLength, dot(start, v), pi);
    };
    const double slack = wholeSecondSlackArc(pi);
    const double end = along(endpoint2);
    const double middle = along(center);
    const double first = along(second1);
    const double second = along(second2);
    return first >= -slack && first <= middle + slack && second >= middle - slack && second <= end + slack;
}

WholeSecondSize wholeSecondSize(double lat) {
    const double northSouthFt = kFeetPerKm * kKmPerDegree / kSecondsPerDegree;
    return {northSouthFt, northSouthFt * std::fabs(math::cos(lat))};
}

double shortestLineForWholeSecondsFt(double lat, double pi) {
    const WholeSecondSize size = wholeSecondSize(lat);
    // The nearest whole second to the centre can lie behind its end by up to about the square
    // of a second's side over eight times the length (a quarter of the side across the line,
    // at a heading a few degrees off it); a quarter more covers the 32-bit narrowing of the
    // measured positions.
    const double slackFt = wholeSecondSlackArc(pi) * kDegreesPerHalfTurn / pi * kKmPerDegree * kFeetPerKm;
    const double side = std::fmax(size.northSouthFt, size.eastWestFt);
    const double feet = std::fmax(2.0 * (size.northSouthFt + size.eastWestFt), 1.25 * side * side / (8.0 * slackFt));
    return std::ceil(feet / 10.0) * 10.0;
}

}  // namespace vantorel
