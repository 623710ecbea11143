// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace vantorel {
namespace {

// An independent measure on the sphere (radius from 111.195 km per degree): the cross-track
// and along-track distances of a point from the great circle through a and b, km.
constexpr double kDeg = 3.14159265358979 / 180.0;
// An arc in radians times this is a distance: 111.195 * 180 / pi is about 6371 km.
constexpr double kRadiusKm = 111.195 / kDeg;

// alongKm comes from an arc cosine and so carries no sign; only crossKm tells one side from the
// other.
struct Track {
    double crossKm;  // positive to the left of a -> b
    double alongKm;
};

// Clockwise from north, between -pi and pi. The longitude difference enters only through its sine
// and cosine, so a jump of 360 degrees at the 180th meridian changes nothing.
double bearingRad(DegreePoint a, DegreePoint b) {
    const double dLon = (b.lonDeg - a.lonDeg) * kDeg;
    return std::atan2(std::sin(dLon) * std::cos(b.latDeg * kDeg),
                      std::cos(a.latDeg * kDeg) * std::sin(b.latDeg * kDeg) -
                          std::sin(a.latDeg * kDeg) * std::cos(b.latDeg * kDeg) * std::cos(dLon));
}

// The haversine form keeps its digits for lines of a few hundred metres, where an arc cosine of
// nearly 1 would lose them.
double arcRad(DegreePoint a, DegreePoint b) {
    const double s1 = std::sin((b.latDeg - a.latDeg) * kDeg / 2);
    const double s2 = std::sin((b.lonDeg - a.lonDeg) * kDeg / 2);
    return 2 * std::asin(std::sqrt(s1 * s1 + std::cos(a.latDeg * kDeg) * std::cos(b.latDeg * kDeg) * s2 * s2));
}

Track trackOf(DegreePoint p, DegreePoint a, DegreePoint b) {
    const double d = arcRad(a, p);
    // A point to the right of the line has the larger bearing and a positive sine, hence the minus
    // sign in the result, which makes left positive.
    const double cross = std::asin(std::sin(d) * std::sin(bearingRad(a, p) - bearingRad(a, b)));
    // In the right-angled spherical triangle cos d = cos cross * cos along, solved here for along.
    const double along = std::acos(std::cos(d) / std::cos(cross));
    return {-cross * kRadiusKm, along * kRadiusKm};
}

TEST(CorridorCorners, LieHalfTheWidthEitherSideOfTheEnds) {
    const struct {
        const char* what;
        DegreePoint p1, p2;
        double widthFt;
    } cases[] = {
        {"sample line, 100 ft", {42.119444, -76.901944}, {42.115278, -76.912222}, 100},
        {"sample line, widest", {42.119444, -76.901944}, {42.115278, -76.912222}, kMaxCorridorWidthFt},
        {"due north", {10.0, 20.0}, {10.009167, 20.0}, 100},
        {"due east", {-30.0, 20.0}, {-30.0, 20.01}, 500},
        {"across the equator", {0.003333, 10.0}, {-0.005, 9.996944}, 100},
        {"across the 180th meridian", {10.0, 179.998333}, {10.0, -179.9925}, 100},
        {"far north", {80.0, 5.0}, {80.005, 5.03}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<CorridorCorners> corners = corridorCorners(c.p1, c.p2, c.widthFt);
        // Fatal, because the corners are dereferenced below and a refusal holds none.
        ASSERT_TRUE(corners.ok()) << corners.refusal().message;
        // With 3280.8 ft to the km, a corridor of 100 ft has a half width of 0.01524 km.
        const double halfKm = c.widthFt / 3280.8 / 2;
        const double lengthKm = arcRad(c.p1, c.p2) * kRadiusKm;
        // Left of the line, then the right; at p1, p2, p2, p1.
        const double sides[] = {1, 1, -1, -1};
        // Together with sides this fixes the order as a walk round the outline: up the left side
        // from p1 to p2, then back down the right.
        const double alongs[] = {0, lengthKm, lengthKm, 0};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const DegreePoint& corner = (*corners)[i];
            EXPECT_GE(corner.lonDeg, -180.0);
            EXPECT_LT(corner.lonDeg, 180.0);
            const Track t = trackOf(corner, c.p1, c.p2);
            EXPECT_NEAR(t.crossKm, sides[i] * halfKm, halfKm * 2e-3);  // 0.2 % of the half width
            // The extra 1e-4 km is for corners at p1: near zero the arc cosine turns a rounding
            // error of 1e-16 into about 1.4e-8 rad, or 9 cm.
            EXPECT_NEAR(t.alongKm, alongs[i], halfKm * 2e-3 + 1e-4);
        }
    }
}

TEST(CorridorCorners, RefusesWhatHasNoCorridor) {
    const DegreePoint p{42.1, -76.9};
    const DegreePoint north{42.2, -76.9};
    // The limit is written out in this text, while the too-wide case takes it from
    // kMaxCorridorWidthFt, so a change of the constant has to be carried over here.
    constexpr std::string_view kBadWidth =
        "Corridor width: the corridor's total width must be more than 0 feet and at most 10000 feet.";
    // The width cases stand on both sides of the allowed range; the widest width itself is
    // accepted in the test above. NAN needs its own row because it compares false with every
    // number, so a check for too small or too large alone would let it pass.
    const struct {
        const char* what;
        DegreePoint p1, p2;
        double widthFt;
        std::string_view message;
    } cases[] = {
        {"the same point twice", p, p, 100,
         "The two whole-second endpoints are the same point, so the line has no direction for a corridor; make the "
         "line longer."},
        {"no width", p, north, 0, kBadWidth},
        {"a negative width", p, north, -5, kBadWidth},
        {"not a number", p, north, NAN, kBadWidth},
        {"too wide", p, north, kMaxCorridorWidthFt + 1, kBadWidth},
        // An east-west line a few metres from the pole: a corner would lie beyond it.
        {"past the pole",
         {89.99999, 0.0},
         {89.99999, 90.0},
         5000,
         "Corridor width: a corner of the corridor would lie past the pole; make the corridor narrower."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<CorridorCorners> corners = corridorCorners(c.p1, c.p2, c.widthFt);
        ASSERT_FALSE(corners.ok());
        EXPECT_EQ(corners.refusal().message, c.message);
    }
}

// The result lies from -180 up to but not including 180, so 180 turns into -180. One turn is not
// always enough: 540.25 needs two, 540.25 - 720 = -179.75.
TEST(LongitudeWithinHalfTurn, MovesByWholeTurns) {
    const struct {
        double in, out;
    } cases[] = {
        {-76.901944, -76.901944}, {180.0, -180.0},   {-180.0, -180.0}, {180.0075, -179.9925},
        {-180.5, 179.5},          {540.25, -179.75}, {359.0, -1.0},    {0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(longitudeFromMinus180Deg(c.in), c.out);
    }
}

// The latitude at the crossing is in proportion to the longitude covered. From -179.75 west to
// 179.25 is 1 degree, of which 0.25 comes before the meridian, so the cut lies at -5.0 - 0.25 *
// 0.1 = -5.025. The meridian is written as 180 or -180 to suit the piece it ends.
TEST(PiecesWithin180, SplitsOnlyWhereTheShorterWayCrosses) {
    const struct {
        const char* what;
        DegreePoint p1, p2;
        std::vector<std::array<DegreePoint, 2>> pieces;
    } cases[] = {
        {"ordinary line", {42.0, -76.9}, {42.1, -77.0}, {{{{42.0, -76.9}, {42.1, -77.0}}}}},
        {"eastward across",
         {10.0, 179.9},
         {10.2, -179.9},
         {{{{10.0, 179.9}, {10.1, 180.0}}}, {{{10.1, -180.0}, {10.2, -179.9}}}}},
        {"westward across",
         {-5.0, -179.75},
         {-5.1, 179.25},
         {{{{-5.0, -179.75}, {-5.025, -180.0}}}, {{{-5.025, 180.0}, {-5.1, 179.25}}}}},
        {"a point on the meridian takes the other's side",
         {1.0, -180.0},
         {1.0, 179.5},
         {{{{1.0, 180.0}, {1.0, 179.5}}}}},
        {"wide but not across", {0.0, -100.0}, {0.0, 70.0}, {{{{0.0, -100.0}, {0.0, 70.0}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = piecesWithin180(c.p1, c.p2);
        // Fatal, since the loop indexes both lists by the size of one.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (int j = 0; j < 2; ++j) {
                // The crossing latitude is calculated and may be off by rounding; the longitudes
                // are inputs or exactly 180 or -180 and must match to the bit.
                EXPECT_NEAR(pieces[i][j].latDeg, c.pieces[i][j].latDeg, 1e-12);
                EXPECT_EQ(pieces[i][j].lonDeg, c.pieces[i][j].lonDeg);
            }
        }
    }
}

}  // namespace
}  // namespace vantorel
