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
    return WholeSecondTexts{radlattosec(lats[bestLat], state.Pi), radlontosec(lons[bestLon], state.Pi)};
}

}  // namespace vantorel
