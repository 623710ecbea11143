// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's geometry in numbers: where the five points of solved lines land, the
// whole-second texts read back, the grid seconds around an end, the round scale lengths and
// the label places. Expected positions are true great-circle distances and bearings from
// the centre (worked out apart from the code, from the haversine and the initial bearing),
// to 0.1 ft.

#include "picture/picture_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel::picture {
namespace {

// Points on the border count as inside, because fitFrame puts the outermost points right on the
// area's edges.
bool inside(const PixelRect& outer, const PixelPoint& p) {
    return p.x >= outer.x && p.x <= outer.right() && p.y >= outer.y && p.y <= outer.bottom();
}

// Radians in one degree: multiplying by it turns degrees into the radians the geometry functions
// take, and dividing turns their results back.
constexpr double kDegree = kPi / kDegreesPerHalfTurn;

// Each call starts from a new LineState, so no row depends on one solved before it. Pi is set
// first because the calculation is handed its state rather than a constant.
LineResult solve(const LineInput& input) {
    LineState state;
    state.Pi = kPi;
    return calculateLine(input, state);
}

// One solved line and where its points must land. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct LineRow {
    const char* name;
    LineInput input;
    // East and north feet of endpoint 1, centre, endpoint 2, nearest second 1 and 2.
    std::array<EastNorthFeet, kPicturePoints> expected;
};

class FivePointsTest : public ::testing::TestWithParam<LineRow> {};

// The whole path is exercised: text input to solved line, line to five points, points to feet east
// and north of the centre. A refused line or missing points stop the row before anything empty is
// dereferenced.
TEST_P(FivePointsTest, LandAtTheirDistanceAndBearingFromTheCentre) {
    const LineRow& row = GetParam();
    const LineResult line = solve(row.input);
    ASSERT_TRUE(line.ok()) << line.refusal().message;
    const std::optional<FivePoints> points = fivePointsOf(line);
    ASSERT_TRUE(points.has_value());
    const auto projected = projectFivePoints(*points);
    // Used only in failure messages; the order must match the index order of the projected points
    // and of the expected values.
    const char* names[] = {"endpoint 1", "centre", "endpoint 2", "nearest second 1", "nearest second 2"};
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        EXPECT_NEAR(projected[i].eastFt, row.expected[i].eastFt, 0.1) << names[i];
        EXPECT_NEAR(projected[i].northFt, row.expected[i].northFt, 0.1) << names[i];
    }
}

// Inputs are mode, latitude, longitude, bearing and length in feet. A quick check on a row: 3300
// ft on 240 degrees puts endpoint 2 about 1650 * sin(240) = -1429 ft east and 1650 * cos(240) =
// -825 ft north of the centre, with endpoint 1 opposite. Where endpoint 1 already lies on whole
// seconds, as at 33:30.000S 151:10.000E, its nearest second is the same point.
const LineRow kLines[] = {
    {"sample_line_south_west",
     {SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300"},
     {{{1429.6, 826.9}, {0, 0}, {-1428.0, -823.4}, {1381.5, 788.4}, {-1399.7, -731.6}}}},
    {"south_east_in_the_southern_hemisphere",
     {SolveMode::EndpointKnown, "33:30.000S", "151:10.000E", "135", "3300"},
     {{{-1166.1, 1167.4}, {0, 0}, {1167.3, -1166.1}, {-1166.1, 1167.4}, {1115.3, -1163.4}}}},
    // Endpoint 1 east of the meridian, endpoint 2 beyond it: no jump across the picture.
    {"east_across_the_180th_meridian",
     {SolveMode::EndpointKnown, "10:00.000N", "179:59.900E", "90", "3300"},
     {{{-1652.6, 0.0}, {0, 0}, {1647.4, 0.0}, {-1652.6, 0.0}, {1640.6, 0.0}}}},
    {"west_across_the_180th_meridian_from_the_centre",
     {SolveMode::CenterKnown, "10:00.000S", "180:00.000W", "270", "3300"},
     {{{1650.0, 0.0}, {0, 0}, {-1650.0, 0.0}, {1596.7, 0.0}, {-1596.7, 0.0}}}},
    {"north_across_the_equator",
     {SolveMode::EndpointKnown, "00:00.100S", "032:30.000E", "20", "3300"},
     {{{-565.5, -1550.4}, {0, 0}, {563.2, 1550.5}, {-565.5, -1550.4}, {549.2, 1489.6}}}},
    // About the shortest line with whole-second ends inside it here: both lie on one whole
    // second of latitude, a whole second of longitude apart, each on its own side of the centre.
    {"two_hundred_feet",
     {SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "200"},
     {{{85.7, 48.6}, {0, 0}, {-87.5, -51.4}, {37.6, 10.1}, {-37.6, 10.1}}}},
    {"five_hundred_thousand_feet",
     {SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "500000"},
     {{{214648.3, 128158.3}, {0, 0}, {-213252.0, -130475.9}, {214600.5, 128119.3}, {-213251.0, -130415.7}}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, FivePointsTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFeet, LongitudeDifferenceIsTheShortWayRoundWhicheverSignItsLongitudesCarry) {
    // The centre sits exactly on the 180th meridian, where a plain subtraction of longitudes can
    // be wrong by a whole turn.
    const GeoPoint centre{10 * kDegree, 180 * kDegree};
    struct Row {
        const char* name;
        double lonDegrees;
        double eastFt;
    };
    // A thousandth of a degree of longitude at 10 degrees: 111195 m * cos(10) * 0.001 ft.
    const double step = kFeetPerRadian * kDegree * 0.001 * std::cos(10 * kDegree);
    // Every row is a thousandth of a degree from the centre, about 359 ft. For -179.999 the plain
    // difference is -359.999 degrees, which must become +0.001, so east; for 540.001 it is
    // 360.001, which must also become +0.001.
    const Row rows[] = {
        {"written east beyond 180", 180.001, step}, {"written west", -179.999, step},
        {"written east below 180", 179.999, -step}, {"written west beyond 180", -180.001, -step},
        {"a whole turn added", 540.001, step},
    };
    for (const Row& row : rows) {
        // The latitude equals the centre's, so a north offset beyond the tolerance would mean that
        // the longitude leaked into it.
        const EastNorthFeet p = projectFeet({10 * kDegree, row.lonDegrees * kDegree}, centre);
        EXPECT_NEAR(p.eastFt, row.eastFt, 0.01) << row.name;
        EXPECT_NEAR(p.northFt, 0.0, 0.01) << row.name;
    }
}

TEST(WholeSecondText, ReadsTheFormTheEngineWritesAndNothingElse) {
    struct Row {
        const char* text;
        bool latitude;
        std::optional<double> degrees;
    };
    // A latitude is a hemisphere letter and six digits, a longitude a letter and seven, with south
    // and west negative. The refused rows each break one thing: length, letter case, hemisphere
    // letter, a non-digit, or minutes or seconds of 60. E1800027 is accepted, so degrees past 180
    // are read as written and not wrapped.
    const Row rows[] = {
        {"N420710", true, 42 + 7 / 60.0 + 10 / 3600.0},
        {"S000006", true, -6 / 3600.0},
        {"N000000", true, 0.0},
        {"W0765407", false, -(76 + 54 / 60.0 + 7 / 3600.0)},
        {"E1800027", false, 180 + 27 / 3600.0},
        {"W1795933", false, -(179 + 59 / 60.0 + 33 / 3600.0)},
        {"", true, std::nullopt},
        {"N42071", true, std::nullopt},
        {"N4207100", true, std::nullopt},
        {"n420710", true, std::nullopt},
        {"E420710", true, std::nullopt},
        {"N42071A", true, std::nullopt},
        {"N426010", true, std::nullopt},
        {"N420760", true, std::nullopt},
        {"N0765407", false, std::nullopt},
        {"W076540", false, std::nullopt},
        {"W 765407", false, std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<double> read =
            row.latitude ? wholeSecondLatRadians(row.text) : wholeSecondLonRadians(row.text);
        // Stops on a mismatch, so that the comparison below can read both optionals once it knows
        // that one is filled.
        ASSERT_EQ(read.has_value(), row.degrees.has_value()) << row.text;
        if (read) {
            EXPECT_NEAR(*read / kDegree, *row.degrees, 1e-12) << row.text;
        }
    }
}

TEST(WholeSecondsAround, PutTheCoordinateInTheMiddleCell) {
    struct Row {
        const char* name;
        double degrees;
        std::int64_t below;  // the whole second at or below
    };
    // Below means towards minus infinity, not towards zero: 76 54 06.36 W is -276846.36 seconds,
    // so the second below is -276847. The row read back from text guards against rounding: its
    // value in radians may fall a hair short of 151630 and must still not drop to 151629.
    const Row rows[] = {
        {"sample endpoint 1 latitude, 42 07 10.38 N", 42 + 7.173 / 60, 151630},
        {"sample endpoint 1 longitude, 76 54 6.36 W", -(76 + 54.106 / 60), -276847},
        {"a whole second read back from its text", 42 + 7 / 60.0 + 10 / 3600.0, 151630},
        {"just south of the equator", -0.1 / 60, -6},
    };
    for (const Row& row : rows) {
        // Four grid seconds bound three cells, and the coordinate belongs between the second and
        // third. For 151630.38 they are 151629, 151630, 151631 and 151632.
        const auto seconds = wholeSecondsAround(row.degrees * kDegree);
        EXPECT_EQ(seconds, (std::array<std::int64_t, 4>{row.below - 1, row.below, row.below + 1, row.below + 2}))
            << row.name;
    }
    // The chosen whole seconds of the sample line are corners of the middle cells.
    const LineResult line = solve({SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300"});
    // Index 1 is right for both coordinates because the centre lies south-west of endpoint 1 and
    // the chosen second lies towards it. Latitude 10.38 N goes down to 10, and longitude 06.36 W
    // goes out to 07 W, which is the lower number once west is negative.
    const auto lat = wholeSecondsAround(line.solution().Endpoint1.lat);
    const auto lon = wholeSecondsAround(line.solution().Endpoint1.lon);
    EXPECT_NEAR(*wholeSecondLatRadians(line.texts.NSlat1), secondsToRadians(lat[1]), 1e-15);
    EXPECT_NEAR(*wholeSecondLonRadians(line.texts.NSlon1), secondsToRadians(lon[1]), 1e-15);
}

TEST(RoundLength, IsTheLongestOneTwoOrFiveNotAboveTheLimit) {
    // A limit that is itself round must be returned unchanged, even where a logarithm or power is
    // slightly inexact, hence the rows for 0.1, 1000 and 1e6. Otherwise the length steps down:
    // 1224 gives 1000, since 2000 would be too long.
    const std::pair<double, double> rows[] = {
        {1, 1},       {0.99, 0.5},    {1.99, 1},        {2, 2},     {4.99, 2},  {5, 5},       {9.999, 5}, {10, 10},
        {1224, 1000}, {0.003, 0.002}, {380000, 200000}, {1e6, 1e6}, {0.1, 0.1}, {1000, 1000}, {0.3, 0.2}, {700, 500},
    };
    for (const auto& [atMost, expected] : rows) {
        EXPECT_DOUBLE_EQ(roundLength(atMost), expected) << atMost;
    }
}

// Scales a positive length to between 1 and 10 and compares it with 1, 2 and 5; 50000 becomes 5.
bool isRound(double length) {
    // The small addition before the floor keeps an exact power of ten in its own decade. If
    // log10(1000) came out just under 3, the result would be 10 instead of 1 and a round length
    // would be rejected.
    const double mantissa = length / std::pow(10.0, std::floor(std::log10(length) + 1e-9));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
}

TEST(ScaleBar, PicksRoundFeetAndMetresForTheShortestAndTheLongestLine) {
    struct Row {
        const char* length;
        double feet;
        double metres;
    };
    // The frame fits the five points into 700 x 580 pixels; the bar is at most 300 pixels.
    const Row rows[] = {{"200", 50, 20}, {"3300", 1000, 200}, {"500000", 100000, 50000}};
    // For 3300 ft the points span about 2858 ft east to west, so 700 pixels give about 0.245
    // pixels per foot. The 300 pixel limit is then about 1225 ft or 373 m, which rounds down to
    // 1000 ft and 200 m.
    for (const Row& row : rows) {
        const LineResult line = solve({SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", row.length});
        ASSERT_TRUE(line.ok()) << row.length;
        const auto feet = projectFivePoints(*fivePointsOf(line));
        const PixelFrame frame = fitFrame(feet, {250, 150, 700, 580}, 1.0);
        const ScaleBar bar = scaleBarFor(frame.pixelsPerFoot, 300.0);
        EXPECT_DOUBLE_EQ(bar.feet, row.feet) << row.length;
        EXPECT_DOUBLE_EQ(bar.metres, row.metres) << row.length;
        EXPECT_TRUE(isRound(bar.feet) && isRound(bar.metres)) << row.length;
        // Never longer than allowed, never shorter than the next round length down allows.
        EXPECT_LE(bar.feetPx, 300.0);
        // The widest step between neighbouring round lengths is from 2 to 5, a factor of 2.5, so a
        // bar of 120 pixels or less would mean that a longer round length had fitted.
        EXPECT_GT(bar.feetPx, 300.0 / 2.5);
        EXPECT_LE(bar.metresPx, 300.0);
        EXPECT_GT(bar.metresPx, 300.0 / 2.5);
        // Both bars must share one scale: the metres, converted to feet, stand in the same ratio
        // to the feet as the two pixel lengths do.
        EXPECT_NEAR(bar.metresPx / bar.feetPx, bar.metres / 1000 * kFeetPerKm / bar.feet, 1e-12);
    }
}

TEST(FitFrame, PutsThePointsInsideTheAreaNorthUp) {
    const EastNorthFeet points[] = {{1429.6, 826.9}, {0, 0}, {-1428.0, -823.4}};
    const PixelRect area{250, 150, 700, 580};
    const PixelFrame frame = fitFrame(points, area, 1.0);
    // The points span about 2858 by 1650 ft, so the width is the tighter fit (0.245 pixels per
    // foot against 0.351 for the height) and the outer points touch the left and right edges.
    const PixelPoint ne = frame.toPixels(points[0]);
    const PixelPoint sw = frame.toPixels(points[2]);
    EXPECT_NEAR(ne.x, area.right(), 1e-9);  // the width fills the area
    EXPECT_NEAR(sw.x, area.x, 1e-9);
    // Pixel y grows downwards, so the northern point has the smaller y.
    EXPECT_LT(ne.y, sw.y);  // north is up
    EXPECT_TRUE(inside(area, ne) && inside(area, sw));
    // Points that coincide get a finite scale and land in the middle.
    const EastNorthFeet same[] = {{5, 5}, {5, 5}};
    // With no extent to divide by, the 1.0 passed in serves as the span in feet: the smaller of
    // 700 / 1 and 580 / 1 gives 580 pixels per foot. The middle of the area is 250 + 350 = 600
    // across and 150 + 290 = 440 down.
    const PixelFrame tiny = fitFrame(same, area, 1.0);
    EXPECT_DOUBLE_EQ(tiny.pixelsPerFoot, 580.0);
    EXPECT_NEAR(tiny.toPixels(same[0]).x, 600.0, 1e-9);
    EXPECT_NEAR(tiny.toPixels(same[0]).y, 440.0, 1e-9);
}

TEST(PlaceLabels, KeepsLabelsApartAndInsideEvenForPointsThatCoincide) {
    const PixelRect bounds{8, 8, 1184, 884};
    // The first obstacle reaches past the bounds and the second ends on their lower edge, so a
    // label has to satisfy both tests separately.
    const std::vector<PixelRect> obstacles{{0, 0, 1200, 64}, {16, 800, 470, 92}};
    struct Row {
        const char* name;
        std::vector<PixelPoint> anchors;
    };
    // Each row makes labels compete for room: anchors on one spot, or pairs only a few pixels
    // apart where each label is 210 by 42.
    const Row rows[] = {
        {"five points on one spot", {{600, 440}, {600, 440}, {600, 440}, {600, 440}, {600, 440}}},
        {"points in the corners of the plot", {{950, 150}, {600, 440}, {250, 730}, {940, 160}, {260, 720}}},
        {"a level line edge to edge", {{250, 440}, {600, 440}, {950, 440}, {252, 440}, {948, 440}}},
    };
    for (const Row& row : rows) {
        const std::vector<LabelSize> sizes(row.anchors.size(), LabelSize{210, 42});
        const auto rects = placeLabels(row.anchors, sizes, bounds, obstacles, 14.0);
        // The loops below index by label, so the count is settled first; a label that was dropped
        // would otherwise go unnoticed.
        ASSERT_EQ(rects.size(), row.anchors.size()) << row.name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(bounds.contains(rects[i])) << row.name << " label " << i;
            for (const PixelRect& o : obstacles) {
                EXPECT_FALSE(rects[i].intersects(o)) << row.name << " label " << i;
            }
            // Comparing only with earlier labels covers each pair once and never tests a label
            // against itself.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j])) << row.name << " labels " << j << " and " << i;
            }
        }
    }
}

}  // namespace
}  // namespace vantorel::picture
