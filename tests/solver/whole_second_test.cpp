// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/whole_second.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel {
namespace {

// Checks the split of an angle into degrees, minutes and seconds, and the choice of a whole second
// beside a coordinate. Test angles are built in radians from their parts, with the sign applied
// after the sum so that minutes and seconds add to the magnitude. A LineState carrying Pi goes
// into SetDMS, wholeSecondCandidates and nearestWholeSecond, and the chosen seconds are mostly
// compared as texts such as N420759.
double dms(double d, double m, double s, bool negative = false) {
    const double deg = d + m / 60.0 + s / 3600.0;
    return (negative ? -deg : deg) * kPi / 180.0;
}

LineState freshState() {
    LineState s;
    s.Pi = kPi;
    return s;
}

// Degrees are rounded down, also below zero, and minutes and seconds count up from there:
// 30°00'10.4" south is -31° plus 59' 49.6".
TEST(SetDMS, SplitsCountUpFromTheDegrees) {
    struct Case {
        const char* what;
        double rad;
        double degrees;
        int minutes;
        float seconds;
    };
    const Case cases[] = {
        {"zero", 0.0, 0, 0, 0.0F},
        {"sample latitude", datlattorad("42:07.173N", kPi), 42, 7, 10.38F},
        {"west longitude counts up from -77", datlontorad("076:54.106W", kPi), -77, 5, 53.64F},
        {"south latitude", dms(30, 0, 10.4, true), -31, 59, 49.6F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineState s = freshState();
        SetDMS(s, c.rad);
        EXPECT_EQ(s.DmsDegrees, c.degrees);
        EXPECT_EQ(s.DmsMinutes, c.minutes);
        EXPECT_NEAR(s.DmsSeconds, c.seconds, 0.0001F);
    }
}

TEST(WholeSecond, CandidatesEncloseTheCoordinate) {
    LineState s = freshState();
    const double onSecond = 0.0;
    SetDMS(s, onSecond);
    ASSERT_EQ(s.DmsSeconds, std::floor(s.DmsSeconds)) << "the fixture must lie on a whole second";
    const SecondCandidates same = wholeSecondCandidates(s, onSecond);
    EXPECT_EQ(same.first, onSecond);
    EXPECT_EQ(same.second, onSecond);

    // Second 60 has to carry into the minute, giving 42:08:00 and not 42:07:60.
    const SecondCandidates nearMinute = wholeSecondCandidates(s, dms(42, 7, 59.6));
    EXPECT_EQ(radlattosec(nearMinute.first, kPi).value(), "N420759");
    EXPECT_EQ(radlattosec(nearMinute.second, kPi).value(), "N420800");

    // For a southern latitude the first candidate is the more southerly: -31° plus 59'49" is
    // S300011, plus 59'50" is S300010.
    const SecondCandidates south = wholeSecondCandidates(s, dms(30, 0, 10.4, true));
    EXPECT_EQ(radlattosec(south.first, kPi).value(), "S300011");
    EXPECT_EQ(radlattosec(south.second, kPi).value(), "S300010");
}

TEST(WholeSecond, NearestLiesTowardTheCentre) {
    struct Case {
        const char* what;
        GeoPoint endpoint;
        GeoPoint center;
        const char* lat;
        const char* lon;
    };
    // The centre's direction decides, not the distance: 10.4 seconds south becomes 11 when the
    // centre lies further south, though 10 is closer. Latitude and longitude are chosen
    // separately, and a longitude of 0, already on a whole second, stays there.
    const Case cases[] = {
        {"south latitude, centre to the north",
         {dms(30, 0, 10.4, true), 0.0},
         {dms(29, 0, 0, true), 0.0},
         "S300010",
         "E0000000"},
        {"south latitude, centre to the south",
         {dms(30, 0, 10.4, true), 0.0},
         {dms(31, 0, 0, true), 0.0},
         "S300011",
         "E0000000"},
        {"north-east centre",
         {dms(42, 7, 10.5), dms(76, 54, 6.5, true)},
         {dms(42, 8, 0), dms(76, 53, 0, true)},
         "N420711",
         "W0765406"},
        {"south-west centre",
         {dms(42, 7, 10.5), dms(76, 54, 6.5, true)},
         {dms(42, 6, 0), dms(76, 55, 0, true)},
         "N420710",
         "W0765407"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineState s = freshState();
        const auto texts = nearestWholeSecond(s, c.endpoint, c.center);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(texts->lat, c.lat);
        EXPECT_EQ(texts->lon, c.lon);
    }
}

TEST(WholeSecond, PointsThatAreNotNumbersGiveNoTexts) {
    LineState s = freshState();
    const double nan = std::nan("");
    // One value that is not a number is enough, in the endpoint or in the centre.
    EXPECT_FALSE(nearestWholeSecond(s, {nan, 0.0}, {0.1, 0.1}).has_value());
    EXPECT_FALSE(nearestWholeSecond(s, {0.1, 0.1}, {0.1, nan}).has_value());
}

}  // namespace
}  // namespace vantorel
