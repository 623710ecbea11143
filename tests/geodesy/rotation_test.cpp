// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel {
namespace {

// True bearing (degrees, 0 to 360) from a to b, by the textbook formula: the test's own
// yardstick, independent of the code under test.
double bearingDegrees(GeoPoint a, GeoPoint b) {
    const double dlon = b.lon - a.lon;
    const double y = std::sin(dlon) * std::cos(b.lat);
    const double x = std::cos(a.lat) * std::sin(b.lat) - std::sin(a.lat) * std::cos(b.lat) * std::cos(dlon);
    double deg = std::atan2(y, x) * 180.0 / M_PI;
    return deg < 0 ? deg + 360.0 : deg;
}

double feetToArc(double feet) { return feet / kFeetPerKm / kKmPerDegree * kPi / 180.0; }

// The great-circle arc between two points (radians), by the haversine formula with the
// system library: a measure of its own, beside the engine's.
double arcBetween(GeoPoint a, GeoPoint b) {
    const double h = std::pow(std::sin((b.lat - a.lat) / 2.0), 2.0) +
                     std::cos(a.lat) * std::cos(b.lat) * std::pow(std::sin((b.lon - a.lon) / 2.0), 2.0);
    return 2.0 * std::asin(std::sqrt(h));
}

// A state with its pivot at the given texts and an arm of `feet` along the parallel,
// east for positive feet and west for negative.
LineState armState(const char* lat, const char* lon, double feet) {
    LineState s;
    s.Pi = kPi;
    s.Pivot = {datlattorad(lat, kPi), datlontorad(lon, kPi)};
    s.ArmPoint = {s.Pivot.lat, feetToArc(feet) / std::cos(s.Pivot.lat) + s.Pivot.lon};
    return s;
}

std::string texts(GeoPoint p) {
    return radlattodec(p.lat, kPi).value_or("?") + " " + radlontodec(p.lon, kPi).value_or("?");
}

struct TurnCase {
    const char* what;
    double armFeet;
    float rota;
    const char* expected;
    double bearing;
};

TEST(RotateLine, TurnsTheSampleArm) {
    const TurnCase cases[] = {
        {"worked example", 1650, 150, "42:07.037N 076:54.423W", 239.998},
        {"no turn gives the arm point", 1650, 0, "42:07.173N 076:53.740W", 89.998},
        {"half turn gives the opposite point", 1650, 180, "42:07.173N 076:54.472W", 269.998},
        {"210 turns clockwise in full", 1650, 210, "42:07.309N 076:54.423W", 299.998},
        {"-150 turns counter-clockwise", 1650, -150, "42:07.309N 076:54.423W", 299.998},
        {"-210 is 150", 1650, -210, "42:07.037N 076:54.423W", 239.998},
        {"530 is 170", 1650, 530, "", 259.998},
        {"arm due west still turns clockwise", -1650, 150, "42:07.309N 076:53.789W", 60.002},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        LineState s = armState("42:07.173N", "076:54.106W", c.armFeet);
        const LineState before = s;
        ASSERT_TRUE(RotateLine(s, c.rota));
        if (*c.expected != '\0') {
            EXPECT_EQ(texts(s.RotatedPoint), c.expected);
        }
        EXPECT_NEAR(bearingDegrees(s.Pivot, s.RotatedPoint), c.bearing, 0.0006);
        EXPECT_NEAR(arcBetween(s.Pivot, s.RotatedPoint), feetToArc(1650), 1e-11);
        EXPECT_EQ(s.Pivot.lat, before.Pivot.lat);
        EXPECT_EQ(s.ArmPoint.lon, before.ArmPoint.lon);
    }
}

TEST(RotateLine, SouthernHemisphereTurnsTheSameWay) {
    LineState s = armState("33:50.000S", "151:12.000E", 1650);
    EXPECT_NEAR(bearingDegrees(s.Pivot, s.ArmPoint), 90.002, 0.0006);
    ASSERT_TRUE(RotateLine(s, 45));
    EXPECT_NEAR(bearingDegrees(s.Pivot, s.RotatedPoint), 135.002, 0.0006);
}

TEST(RotateLine, ArmWithoutArcLeavesTheRotatedPoint) {
    LineState s;
    s.Pi = kPi;
    s.RotatedPoint = {0.25, -0.5};
    EXPECT_FALSE(RotateLine(s, 30));
    EXPECT_EQ(s.RotatedPoint.lat, 0.25);
    EXPECT_EQ(s.RotatedPoint.lon, -0.5);
}

TEST(RotateLine, ArmOnThePivotMeridianTurnsLikeAnyOther) {
    struct Case {
        const char* what;
        double armNorthFeet;
        float rota;
        double bearing;
    };
    const Case cases[] = {
        {"north arm, quarter turn clockwise", 1650, 90, 90},
        {"north arm, quarter turn counter-clockwise", 1650, -90, 270},
        {"south arm, quarter turn clockwise", -1650, 90, 270},
        {"south arm, 30 clockwise", -1650, 30, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineState s;
        s.Pi = kPi;
        s.Pivot = {datlattorad("42:07.173N", kPi), datlontorad("076:54.106W", kPi)};
        s.ArmPoint = {s.Pivot.lat + feetToArc(c.armNorthFeet), s.Pivot.lon};
        ASSERT_TRUE(RotateLine(s, c.rota));
        // The arm's bearing angle is recovered from a cosine near +-1 here, the least
        // precise place of the formula: within about 0.01 degrees.
        EXPECT_NEAR(bearingDegrees(s.Pivot, s.RotatedPoint), c.bearing, 0.01);
        EXPECT_NEAR(arcBetween(s.Pivot, s.RotatedPoint), feetToArc(1650), 1e-11);
    }
}

// The turn is recovered from the cosines of short arcs: for a 1650 ft arm every angle
// lands within about 0.002 degrees of the wanted bearing, and within a hundred-thousandth
// for turns of 10 to 170 degrees either way.
TEST(RotateLine, EveryAngleOfTheCompassLandsOnItsBearing) {
    const LineState start = armState("42:07.173N", "076:54.106W", 1650);
    const double armBearing = bearingDegrees(start.Pivot, start.ArmPoint);
    for (int tenths = -3600; tenths <= 3600; ++tenths) {
        const auto rota = static_cast<float>(tenths / 10.0);
        LineState s = start;
        ASSERT_TRUE(RotateLine(s, rota));
        const double wanted = std::fmod(armBearing + rota + 720.0, 360.0);
        double off = std::fabs(bearingDegrees(s.Pivot, s.RotatedPoint) - wanted);
        off = std::min(off, 360.0 - off);
        const double size = std::fabs(std::remainder(static_cast<double>(rota), 360.0));
        const double limit = (size >= 10 && size <= 170) ? 1e-5 : 0.0025;
        ASSERT_LE(off, limit) << "rota " << rota;
    }
}

}  // namespace
}  // namespace vantorel
