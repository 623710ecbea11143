// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/sphere.h"

#include <cmath>
#include <limits>

#include "geodesy/constants.h"
#include "geodesy/math_functions.h"

namespace vantorel {

using math::square;
using math::squareRoot;

double ARCCOS(double cosa, double pi) {
    if (std::fabs(cosa) > 1.0) {
        // A cosine rounded just past +-1 becomes exactly +-1 (round half to even, so 1.5
        // becomes 2 and has no angle).
        cosa = std::nearbyint(cosa);
        if (std::fabs(cosa) > 1.0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    if (cosa == 0.0) {
        return pi / 2.0;
    }
    const double t = math::atan(squareRoot(1.0 - square(cosa)) / cosa);
    if (cosa < 0.0) {
        return t + pi;
    }
    return t;
}

double ARCSIN(double sina, double pi) {
    if (sina == 1.0) {
        return pi / 2.0;
    }
    if (sina == -1.0) {
        return -pi / 2.0;
    }
    return math::atan(sina / squareRoot(1.0 - square(sina)));
}

double distance(float la1, float lo1, float la2, float lo2, double pi) {
    const double lat1 = la1;
    const double lat2 = la2;
    const double dlon = static_cast<double>(lo2) - static_cast<double>(lo1);
    return distanceOfParts(math::cos(lat1), math::sin(lat1), math::cos(lat2), math::sin(lat2), math::cos(dlon), pi);
}

double distanceOfParts(double cosLat1, double sinLat1, double cosLat2, double sinLat2, double cosDlon, double pi) {
    const double c = cosLat1 * cosLat2 * cosDlon + sinLat2 * sinLat1;
    if (c > 0.99999999999999) {
        return 0.0;
    }
    // ARCCOS gives the law-of-cosines arc for every c up to 1 and also snaps a c that
    // rounding pushed just below -1 (antipodal points) to a half turn instead of NaN.
    const double arc = ARCCOS(c, pi);
    return arc * kKmPerDegree * kDegreesPerHalfTurn / pi;
}

double longitudeWithinHalfTurn(double lon, double pi) {
    if (lon >= -pi && lon <= pi) {
        return lon;
    }
    const double turn = 2.0 * pi;
    double wrapped = std::fmod(lon, turn);
    if (wrapped > pi) {
        wrapped -= turn;
    } else if (wrapped < -pi) {
        wrapped += turn;
    }
    return wrapped;
}

}  // namespace vantorel
