// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geodesy/constants.h"

namespace vantorel {
namespace {

constexpr double kUlps = 4e-15;  // a few units in the last place of angles near 1

// Shared by the arccosine and arcsine tables. `exact` marks results that must match to the last
// bit; the others may differ by up to kUlps.
struct ArcCase {
    const char* what;
    double argument;
    double expected;
    bool exact;
};

// Arguments a little outside [-1, 1] are taken as the nearer end: 1.2 and 1.4999999 both give 0.
// The tolerance ends before 1.5, which gives NaN in ArcFunctionsGiveNaNWhereNoAngleExists.
TEST(Sphere, ArcCosine) {
    const ArcCase cases[] = {
        {"one", 1.0, 0.0, true},
        {"just past one snaps to one", 1.2, 0.0, true},
        {"just below 1.5 snaps to one", 1.4999999, 0.0, true},
        {"minus one is Pi exactly", -1.0, kPi, true},
        {"just past minus one is Pi", -1.2, kPi, true},
        {"zero", 0.0, kPi / 2, true},
        {"negative zero", -0.0, kPi / 2, true},
        {"half", 0.5, kPi / 3, false},
        {"minus half", -0.5, 2 * kPi / 3, false},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exact) {
            EXPECT_EQ(ARCCOS(c.argument, kPi), c.expected);
        } else {
            EXPECT_NEAR(ARCCOS(c.argument, kPi), c.expected, kUlps);
        }
    }
}

TEST(Sphere, ArcSine) {
    const ArcCase cases[] = {
        {"one", 1.0, kPi / 2, true},   {"minus one", -1.0, -kPi / 2, true},   {"zero", 0.0, 0.0, true},
        {"half", 0.5, kPi / 6, false}, {"minus half", -0.5, -kPi / 6, false},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exact) {
            EXPECT_EQ(ARCSIN(c.argument, kPi), c.expected);
        } else {
            EXPECT_NEAR(ARCSIN(c.argument, kPi), c.expected, kUlps);
        }
    }
}

// NaN equals nothing, itself included, so the results are checked with isnan. The two functions
// differ in tolerance: ARCSIN already refuses 1.0000001, while ARCCOS holds out until 1.5.
TEST(Sphere, ArcFunctionsGiveNaNWhereNoAngleExists) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double cosa : {1.5, -1.5, 2.0, -7.0, 1e300, nan}) {
        SCOPED_TRACE(cosa);
        EXPECT_TRUE(std::isnan(ARCCOS(cosa, kPi)));
    }
    for (double sina : {1.0000001, -1.0000001, 3.0, nan}) {
        SCOPED_TRACE(sina);
        EXPECT_TRUE(std::isnan(ARCSIN(sina, kPi)));
    }
}

// Narrows explicitly, so that a test can compare the very 32-bit values it hands to distance.
float f(double v) { return static_cast<float>(v); }

TEST(Sphere, DistanceOfCoincidentPointsIsZero) {
    const double lat = 42.1 * kPi / 180;
    const double lon = -76.9 * kPi / 180;
    EXPECT_EQ(distance(f(lat), f(lon), f(lat), f(lon), kPi), 0.0);
    // Half a metre apart north to south.
    const double halfMetre = 0.0005 / kKmPerDegree * kPi / 180;
    // Half a metre is about 7.9e-8 radians, more than the step of about 6e-8 between 32-bit values
    // near 0.73. The two latitudes therefore still differ after narrowing, and the zero must come
    // from distance itself.
    EXPECT_EQ(distance(f(lat), f(lon), f(lat + halfMetre), f(lon), kPi), 0.0);
    // Two 64-bit latitudes that narrow to the same 32-bit value.
    const double other = std::nextafter(lat, 1.0);
    // Guards the next check: if the neighbouring double narrowed to another 32-bit value, the
    // points would no longer coincide.
    ASSERT_EQ(f(lat), f(other));
    EXPECT_EQ(distance(f(lat), f(lon), f(other), f(lon), kPi), 0.0);
}

TEST(Sphere, DistanceMeasuresNarrowedCoordinates) {
    // Pi/180 narrowed to 32 bits is a little short of one degree: about 0.9 mm.
    const double shortBy = kKmPerDegree - distance(0, 0, f(kPi / 180), 0, kPi);
    // The bounds are 0.5 mm and 1.3 mm, in kilometres. Coordinates kept in 64 bits would make the
    // shortfall almost nothing and fail the lower bound.
    EXPECT_GT(shortBy, 0.0000005);
    EXPECT_LT(shortBy, 0.0000013);
    EXPECT_EQ(distance(0, 0, 0, f(kPi / 180), kPi), distance(0, 0, f(kPi / 180), 0, kPi));
}

// Beyond 90 degrees the cosine of the arc is negative; losing its sign would fold 100 degrees back
// to 80. For the antipodes, kPi narrowed to 32 bits is about 8.7e-8 radians too large, some 0.56 m
// on the ground, which the limit of 0.001 km allows.
TEST(Sphere, DistanceMeasuresLongArcsInFull) {
    const double degree = kPi / 180;
    struct Case {
        const char* what;
        double la1, lo1, la2, lo2;
        double km;
    };
    const Case cases[] = {
        {"100 degrees along the equator", 0, 0, 0, 100 * degree, 100 * kKmPerDegree},
        {"pole to equator", kPi / 2, 0, 0, 0, 90 * kKmPerDegree},
        {"antipodes along the equator", 0, 0, 0, kPi, 180 * kKmPerDegree},
        {"antipodes through the poles", kPi / 2, 0, -kPi / 2, 0, 180 * kKmPerDegree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Within what the 32-bit narrowing of the coordinates moves the points.
        EXPECT_NEAR(distance(f(c.la1), f(c.lo1), f(c.la2), f(c.lo2), kPi), c.km, 0.001);
    }
}

// Swapping the points may not change even the last bit, hence ASSERT_EQ. The latitudes stop short
// of the poles (pi / 2 is about 1.571) and the longitudes short of a half turn.
TEST(Sphere, DistanceIsSymmetric) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> lat(-1.5F, 1.5F);
    std::uniform_real_distribution<float> lon(-3.1F, 3.1F);
    for (int i = 0; i < 10000; ++i) {
        const float a = lat(rng), b = lon(rng), c = lat(rng), d = lon(rng);
        ASSERT_EQ(distance(a, b, c, d, kPi), distance(c, d, a, b, kPi));
    }
}

// Both ends of the range, pi and -pi, stay as they are; only values beyond them move by whole
// turns. For example 3 pi - 0.5 loses one turn and becomes pi - 0.5, about 2.642.
TEST(LongitudeWithinHalfTurn, ComesBackByWholeTurns) {
    const struct {
        const char* what;
        double in, out;
    } rows[] = {
        {"within the range, unchanged", 1.234, 1.234},
        {"pi itself stays east", kPi, kPi},
        {"minus pi itself stays west", -kPi, -kPi},
        {"just past 180 east is west", kPi + 0.001, kPi + 0.001 - 2.0 * kPi},
        {"just past 180 west is east", -kPi - 0.001, -kPi - 0.001 + 2.0 * kPi},
        {"a whole turn is nothing", 2.0 * kPi, 0.0},
        {"one and a half turns", 3.0 * kPi - 0.5, kPi - 0.5},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(longitudeWithinHalfTurn(row.in, kPi), row.out, 1e-12) << row.what;
    }
    // The 1e-12 allowed above would hide a turn added and taken off again, which can cost the last
    // bits; a value in range must come back untouched.
    EXPECT_EQ(longitudeWithinHalfTurn(-0.7, kPi), -0.7);  // bit for bit
}

}  // namespace
}  // namespace vantorel
