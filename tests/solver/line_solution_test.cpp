// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "solver/line_fields.h"
#include "tests/support/sample_line.h"

namespace vantorel {
namespace {

// Pi is the one member set here. NothingOfAnEarlierCallIsRead fills several of the others with
// leftovers to show that they do not matter.
LineState freshState() {
    LineState s;
    s.Pi = kPi;
    return s;
}

// The mode decides what lat and lon mean: endpoint 1 for EndpointKnown, the centre for
// CenterKnown. The defaults are the sample line's heading and length. Each call gets a state of
// its own, so no test depends on the calls before it.
LineResult solve(SolveMode mode, std::string lat, std::string lon, std::string heading = "240",
                 std::string length = "3300") {
    LineState s = freshState();
    return calculateLine(LineInput{mode, std::move(lat), std::move(lon), std::move(heading), std::move(length)}, s);
}

// Joins the ten position texts, so one comparison covers them all and a failure prints the whole
// line. Heading and length are not in it and have to be compared separately.
std::string all(const LineTexts& t) {
    return t.Elat1 + " " + t.Elon1 + " | " + t.CenterLat + " " + t.CenterLon + " | " + t.Elat2 + " " + t.Elon2 + " | " +
           t.NSlat1 + " " + t.NSlon1 + " | " + t.NSlat2 + " " + t.NSlon2;
}

// The sample line from either end gives the other's point and the same whole seconds;
// endpoint 2 is turned from a different pivot in each mode, so its last digit may differ.
TEST(LineSolution, SampleLineSolvesBothWays) {
    const LineResult fromEnd = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    ASSERT_TRUE(fromEnd.ok()) << fromEnd.refusal().message;
    // Heading 240 runs south-west: 3300 ft * cos 60 = 1650 ft south, about 0.27 minutes of
    // latitude, which takes 07.173 down to about 06.90.
    EXPECT_EQ(all(fromEnd.texts),
              "42:07.173N 076:54.106W | 42:07.037N 076:54.423W | 42:06.902N 076:54.740W | N420710 W0765407 | "
              "N420655 W0765444");
    // The fixture of the tests that write the sample line's files is this line.
    const LineTexts fixture = test_support::sampleLineTexts();
    EXPECT_EQ(all(fromEnd.texts), all(fixture));
    EXPECT_EQ(fromEnd.texts.FTdir, fixture.FTdir);
    EXPECT_EQ(fromEnd.texts.Lwidth, fixture.Lwidth);

    // The centre is typed as the first solve printed it, rounded to a thousandth of a minute, and
    // must still lead back to the same endpoint 1.
    const LineResult fromCentre = solve(SolveMode::CenterKnown, "42:07.037N", "076:54.423W");
    ASSERT_TRUE(fromCentre.ok()) << fromCentre.refusal().message;
    EXPECT_EQ(all(fromCentre.texts),
              "42:07.173N 076:54.106W | 42:07.037N 076:54.423W | 42:06.901N 076:54.740W | N420710 W0765407 | "
              "N420655 W0765444");
}

TEST(LineSolution, CentreCarriesThePrecisionOfItsTexts) {
    const LineResult r = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    ASSERT_TRUE(r.ok());
    // Exact equality is meant: the solution's centre is the value read back from its own text. A
    // thousandth of a minute of latitude is about 6 ft, so a centre kept at full precision would
    // generally differ.
    EXPECT_EQ(r.solution().Center.lat, datlattorad(r.texts.CenterLat, kPi));
    EXPECT_EQ(r.solution().Center.lon, datlontorad(r.texts.CenterLon, kPi));
    // Endpoint 2 keeps the full precision of the turn, not the value of its text.
    EXPECT_NE(r.solution().Endpoint2.lat, datlattorad(r.texts.Elat2, kPi));
}

// The inputs come back in their plain form: a plain text as typed, any other notation as
// the plain text it was read as, which gives the same line as typing that text.
TEST(LineSolution, InputsComeBackInTheirPlainForm) {
    // The reference for the rows below, which all describe this line in other notations.
    const LineResult plain = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.texts.FTdir, "240");
    EXPECT_EQ(plain.texts.Lwidth, "3300");

    // The numbers are chosen to meet in the same plain text: 10.4 seconds are 0.1733 minutes and
    // round to 07.173, 6.36 seconds are 0.106 minutes, and 0.11955 degrees are 7.173 minutes.
    const struct {
        const char* what;
        SolveMode mode;
        const char *lat, *lon, *heading, *length;
    } rows[] = {
        {"single minute digit, two degree digits", SolveMode::EndpointKnown, "42:7.173N", "76:54.106W", "240", "3300"},
        {"degrees, minutes, seconds", SolveMode::EndpointKnown, "42 07 10.4 N", "76 54 06.36 W", "240", "3300"},
        {"hemisphere first, units", SolveMode::EndpointKnown, "N42°07.173'", "W076°54.106'", "240°T", "3300 ft"},
        {"decimal degrees with signs", SolveMode::EndpointKnown, "42.11955", "-76.90176667", " 240 deg", "3300ft"},
        {"blanks around", SolveMode::EndpointKnown, " 42:07.173N ", " 076:54.106W", "240 ", " 3300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const LineResult r = solve(row.mode, row.lat, row.lon, row.heading, row.length);
        ASSERT_TRUE(r.ok()) << r.refusal().message;
        EXPECT_EQ(all(r.texts), all(plain.texts));
        EXPECT_EQ(r.texts.FTdir, "240");
        EXPECT_EQ(r.texts.Lwidth, "3300");
        // Compared to the bit, because the position must come from the plain text and not from the
        // finer typed value: 10.4 seconds taken directly would lie about 2 ft north of 07.173
        // minutes.
        EXPECT_EQ(r.solution().Endpoint1.lat, plain.solution().Endpoint1.lat);
        EXPECT_EQ(r.solution().Endpoint1.lon, plain.solution().Endpoint1.lon);
    }
    // The same for the centre's fields: 2.22 seconds are 0.037 minutes and 25.38 seconds are
    // 0.423.
    const LineResult centre = solve(SolveMode::CenterKnown, "42 07 02.22N", "076°54'25.38\"W", "240T", "3300'");
    ASSERT_TRUE(centre.ok()) << centre.refusal().message;
    EXPECT_EQ(centre.texts.CenterLat, "42:07.037N");
    EXPECT_EQ(centre.texts.CenterLon, "076:54.423W");
    EXPECT_EQ(centre.texts.NSlat2 + " " + centre.texts.NSlon2, "N420655 W0765444");
}

// A refused input leaves every input as typed, so the person sees what to mend.
TEST(LineSolution, ARefusedInputLeavesEveryInputAsTyped) {
    // Only the heading is at fault. The latitude and the length are readable but not in plain
    // form, so this would show it if they were rewritten although the line is refused.
    const LineResult r = solve(SolveMode::EndpointKnown, "42 07 10.4 N", "76:54.106W", "240M", "3300 ft");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fieldAtFault(), Field::FTdir);
    EXPECT_EQ(r.refusal().message,
              "Heading: \"240M\" is magnetic: headings are true; convert the magnetic heading first.");
    EXPECT_EQ(r.texts.Elat1, "42 07 10.4 N");
    EXPECT_EQ(r.texts.Elon1, "76:54.106W");
    EXPECT_EQ(r.texts.FTdir, "240M");
    EXPECT_EQ(r.texts.Lwidth, "3300 ft");
}

// Computed longitudes are written within -180 to 180 degrees: a line across the 180th
// meridian runs from east to west longitudes, in both modes.
TEST(LineSolution, ALineAcrossThe180thMeridianStaysWithin180Degrees) {
    // The start is 0.1 minutes short of the meridian, about 600 ft at this latitude, so 3300 ft
    // eastward ends near 179:59.55W.
    const LineResult fromEnd = solve(SolveMode::EndpointKnown, "10:00.000N", "179:59.900E", "90", "3300");
    ASSERT_TRUE(fromEnd.ok()) << fromEnd.refusal().message;
    EXPECT_EQ(fromEnd.texts.Elon2.back(), 'W') << all(fromEnd.texts);
    EXPECT_EQ(fromEnd.texts.Elon2.substr(0, 4), "179:");
    // Whole-second texts carry the hemisphere in front, minute texts at the end. The first whole
    // second stays on the east side, since 59.900 minutes is itself a whole second, 59:54.
    EXPECT_EQ(fromEnd.texts.NSlon2.substr(0, 4), "W179");
    EXPECT_EQ(fromEnd.texts.NSlon1.substr(0, 4), "E179");
    // West is negative in radians. Without the wrap the longitude would have run on past pi
    // instead.
    EXPECT_LT(fromEnd.solution().Endpoint2.lon, 0.0);
    EXPECT_GT(fromEnd.solution().Endpoint2.lon, -kPi);

    // Now the centre lies 0.1 minutes east of the meridian and the heading is west, so endpoint 1
    // stays in west longitude and only endpoint 2 crosses.
    const LineResult fromCentre = solve(SolveMode::CenterKnown, "10:00.000N", "179:59.900W", "270", "3300");
    ASSERT_TRUE(fromCentre.ok()) << fromCentre.refusal().message;
    EXPECT_EQ(fromCentre.texts.Elon1.back(), 'W');
    EXPECT_EQ(fromCentre.texts.Elon2.back(), 'E') << all(fromCentre.texts);
    EXPECT_EQ(fromCentre.texts.NSlon2.substr(0, 4), "E179");
}

TEST(LineSolution, NumbersWithUnitsReadAsTheNumberAlone) {
    const LineResult plain = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300");
    // Covers a leading blank and a unit set apart from its number, then a unit joined to it.
    const LineResult units = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", " 240 deg", "3300ft");
    ASSERT_TRUE(units.ok());
    EXPECT_EQ(all(units.texts), all(plain.texts));
}

TEST(LineSolution, HeadingsOfTheWholeCompassAreHonoured) {
    // 300 lies in the north-west quarter, so from endpoint 1 both later points must have a larger
    // latitude and a smaller, more negative longitude.
    const LineResult nw = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "300");
    ASSERT_TRUE(nw.ok());
    const GeoPoint e1 = nw.solution().Endpoint1;
    for (GeoPoint p : {nw.solution().Center, nw.solution().Endpoint2}) {
        EXPECT_GT(p.lat, e1.lat);
        EXPECT_LT(p.lon, e1.lon);
    }
    // -60 + 360 = 300, so a negative heading is another way to write the same direction and must
    // give the same texts.
    const LineResult minus60 = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "-60");
    EXPECT_EQ(all(minus60.texts), all(nw.texts));

    // The heading points from endpoint 1 to endpoint 2, so with the centre given and heading 30,
    // endpoint 1 lies behind it, to the south-west.
    const LineResult ne = solve(SolveMode::CenterKnown, "42:07.037N", "076:54.423W", "30");
    ASSERT_TRUE(ne.ok());
    const GeoPoint c = ne.solution().Center;
    EXPECT_LT(ne.solution().Endpoint1.lat, c.lat);  // south-west
    EXPECT_LT(ne.solution().Endpoint1.lon, c.lon);
    EXPECT_GT(ne.solution().Endpoint2.lat, c.lat);  // north-east
    EXPECT_GT(ne.solution().Endpoint2.lon, c.lon);
    // On one line: the centre lies halfway, the endpoints mirror each other about it.
    // (to a few centimetres: the sphere curves the mean).
    EXPECT_NEAR(ne.solution().Endpoint1.lat + ne.solution().Endpoint2.lat, 2 * c.lat, 1e-8);
    EXPECT_NEAR(ne.solution().Endpoint1.lon + ne.solution().Endpoint2.lon, 2 * c.lon, 1e-8);
}

TEST(LineSolution, LongitudesBeyondHundredDegreesKeepThreeDigits) {
    // The centre is 1650 ft west of the start, about 0.28 minutes here, which carries the minutes
    // over 60 and the degrees from 099 to 100.
    const LineResult r = solve(SolveMode::EndpointKnown, "10:00.000N", "099:59.990W", "270");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.texts.CenterLon.substr(0, 4), "100:");
    // Reading the text back shows that the carried degrees are understood as well as written.
    EXPECT_EQ(r.solution().Center.lon, datlontorad(r.texts.CenterLon, kPi));
}

TEST(LineSolution, NothingOfAnEarlierCallIsRead) {
    const LineResult fresh = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    // The values below are arbitrary; they stand for what an earlier solve could leave in the
    // state.
    LineState used = freshState();
    used.RotatedPoint = {1.0, 2.0};
    used.Pivot = {-0.3, 0.7};
    used.ArmPoint = {0.1, 0.1};
    used.DmsSeconds = 12.5F;
    // A solve that is refused for its length, with its result dropped: what it leaves behind in
    // the state must not reach the next call either.
    calculateLine(LineInput{SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "0.0000001"}, used);
    const LineResult again =
        calculateLine(LineInput{SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300"}, used);
    EXPECT_EQ(all(again.texts), all(fresh.texts));
}

// One refused input: what is typed, the field that must be named as at fault, and the beginning of
// the message, which starts with that field's label.
struct ErrorCase {
    const char* what;
    SolveMode mode;
    std::string lat, lon, heading, length;
    Field field;
    const char* messageStart;
};

TEST(LineSolution, InputsThatCannotMakeALineAreRefused) {
    // A 1 with 400 zeros is beyond the largest double, about 1.8e308, so it cannot be held as a
    // number at all. The row with 300 zeros still fits in a double and has to be refused for its
    // size.
    const std::string huge = "1" + std::string(400, '0');
    const auto E = SolveMode::EndpointKnown;
    const auto C = SolveMode::CenterKnown;
    // Each row has one fault, so the expected field is not a matter of which input is read first.
    // The two long equator rows meet the same bound: a quarter of the way round is about 10007 km,
    // and 33000000 ft are 10058 km. From the centre each endpoint is half the length away, so
    // 66000000 ft reach equally far.
    const ErrorCase cases[] = {
        {"empty endpoint latitude", E, "", "076:54.106W", "240", "3300", Field::Elat1,
         "Endpoint 1 latitude: the text is empty"},
        {"empty endpoint longitude", E, "42:07.173N", "", "240", "3300", Field::Elon1,
         "Endpoint 1 longitude: the text is empty"},
        {"empty centre latitude", C, "", "076:54.423W", "240", "3300", Field::CenterLat,
         "Center latitude: the text is empty"},
        {"empty centre longitude", C, "42:07.037N", "", "240", "3300", Field::CenterLon,
         "Center longitude: the text is empty"},
        {"zero length", E, "42:07.173N", "076:54.106W", "240", "0", Field::Lwidth,
         "Line length: the length reads as 0 feet"},
        {"length without a number", E, "42:07.173N", "076:54.106W", "240", "abc", Field::Lwidth,
         "Line length: \"abc\" does not begin"},
        {"empty length", C, "42:07.037N", "076:54.423W", "240", "", Field::Lwidth, "Line length: the length is empty"},
        {"length in yards", E, "42:07.173N", "076:54.106W", "240", "1000yd", Field::Lwidth,
         "Line length: \"1000yd\": \"yd\" after the number is not a unit of length"},
        {"grouped length", E, "42:07.173N", "076:54.106W", "240", "3,300", Field::Lwidth,
         "Line length: \"3,300\" uses digit grouping; type 3300"},
        {"negative length", E, "42:07.173N", "076:54.106W", "240", "-3300", Field::Lwidth,
         "Line length: \"-3300\" is negative"},
        {"empty heading", E, "42:07.173N", "076:54.106W", "", "3300", Field::FTdir, "Heading: the heading is empty"},
        {"latitude beyond 90", E, "95:00.000N", "076:54.106W", "240", "3300", Field::Elat1,
         "Endpoint 1 latitude: \"95:00.000N\": the degrees lie beyond 90"},
        {"minutes of 60 or more", E, "42:75.000N", "076:54.106W", "240", "3300", Field::Elat1,
         "Endpoint 1 latitude: \"42:75.000N\": the minutes must be under 60"},
        {"longitude beyond 180", C, "42:07.037N", "181:00.000E", "240", "3300", Field::CenterLon,
         "Center longitude: \"181:00.000E\": the degrees lie beyond 180"},
        {"length under a foot", E, "42:07.173N", "076:54.106W", "240", "0.0000001", Field::Lwidth,
         "Line length: \"0.0000001\" feet is too short"},
        {"length under a foot from the centre", C, "42:07.037N", "076:54.423W", "240", "0.0000001", Field::Lwidth,
         "Line length: \"0.0000001\" feet is too short"},
        {"length too large", E, "42:07.173N", "076:54.106W", "240", huge, Field::Lwidth, "Line length: \"1000"},
        {"heading too large", E, "42:07.173N", "076:54.106W", "1" + std::string(50, '0'), "3300", Field::FTdir,
         "Heading: \"1000"},
        {"north pole", E, "90:00.000N", "076:54.106W", "240", "3300", Field::Elat1,
         "Endpoint 1 latitude: the point is too close to a pole"},
        {"next to the south pole", C, "89:59.999S", "000:00.000E", "240", "3300", Field::CenterLat,
         "Center latitude: the point is too close to a pole"},
        {"round the earth at the equator", E, "00:00.000N", "000:00.000E", "240", "1" + std::string(300, '0'),
         Field::Lwidth, "Line length: \"1000"},
        {"a quarter of the way round", E, "00:00.000N", "000:00.000E", "90", "33000000", Field::Lwidth,
         "Line length: \"33000000\" feet is too long"},
        {"half the way round from the centre", C, "00:00.000N", "000:00.000E", "90", "66000000", Field::Lwidth,
         "Line length: \"66000000\" feet is too long"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineResult r = solve(c.mode, c.lat, c.lon, c.heading, c.length);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.fieldAtFault(), c.field);
        // rfind with position 0 looks only at the start, so this is a "starts with" check; the
        // actual message is printed when it fails.
        EXPECT_EQ(r.refusal().message.rfind(c.messageStart, 0), 0U) << r.refusal().message;
        // The given point's texts stay as given; nothing is made up for the others.
        const LineTexts& t = r.texts;
        // Which pair of texts holds the typed point depends on the mode.
        if (c.mode == E) {
            EXPECT_EQ(t.Elat1, c.lat);
            EXPECT_EQ(t.Elon1, c.lon);
        } else {
            EXPECT_EQ(t.CenterLat, c.lat);
            EXPECT_EQ(t.CenterLon, c.lon);
        }
        // The joined texts are empty only if each of them is, so one comparison covers endpoint 2
        // and both whole-second points.
        EXPECT_EQ(t.Elat2 + t.Elon2 + t.NSlat1 + t.NSlon1 + t.NSlat2 + t.NSlon2, "");
    }
}

TEST(LineSolution, LongLinesWithinAQuarterOfTheEarthSolve) {
    // 30 million feet is about 9,144 km: less than a quarter of the way round.
    const LineResult r = solve(SolveMode::EndpointKnown, "00:00.000N", "000:00.000E", "90", "30000000");
    ASSERT_TRUE(r.ok()) << r.refusal().message;
    // On the equator the whole distance goes into longitude: 9144 km / 111.195 km per degree is
    // 82.2 degrees.
    EXPECT_EQ(r.texts.Elon2.substr(0, 4), "082:");
}

TEST(LineSolution, PartialResultsBeforeAFailureAreKept) {
    // A line too short for whole-second ends inside it: the centre and endpoint 2 are kept,
    // the whole seconds, which would lie outside the line, stay empty.
    const LineResult r = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "10");
    // Refused, and yet the texts are looked at below: a refusal does not mean that the result is
    // empty.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fieldAtFault(), Field::Lwidth);
    // A minute text has 10 characters for a latitude, as in "42:07.173N", and 11 for a longitude,
    // whose degrees take three digits. The full size shows that the text was written.
    EXPECT_EQ(r.texts.CenterLat.size(), 10U);
    EXPECT_EQ(r.texts.CenterLon.size(), 11U);
    EXPECT_EQ(r.texts.Elat2.size(), 10U);
    EXPECT_EQ(r.texts.Elon2.size(), 11U);
    EXPECT_EQ(r.texts.NSlat1 + r.texts.NSlon1 + r.texts.NSlat2 + r.texts.NSlon2, "");
}

// Feet east and north of `from` on the sphere, flat: enough for points a few hundred feet
// apart, and an independent measure of where the whole seconds lie.
struct Feet {
    double east, north;
};
Feet feetFrom(GeoPoint from, GeoPoint p) {
    // 111.195 km per degree * 3280.8 ft per km * 180 / pi, about 20.9 million feet per radian.
    const double feetPerRadian = 111.195 * 3280.8 * 180.0 / kPi;
    // Meridians draw together away from the equator, so the east distance shrinks with the cosine
    // of the latitude. The longitude difference is not wrapped: both points must lie on the same
    // side of the 180th meridian.
    return {(p.lon - from.lon) * std::cos(from.lat) * feetPerRadian, (p.lat - from.lat) * feetPerRadian};
}
// Turns whole-second texts into radians. The reader gives the sign apart from the count of
// seconds: N420710 is 42 * 3600 + 7 * 60 + 10 = 151630 seconds. The results are used unchecked, so
// call this only with the texts of a line that was laid out.
GeoPoint wholeSecondPoint(const std::string& lat, const std::string& lon) {
    const auto la = readWholeSecondLat(lat);
    const auto lo = readWholeSecondLon(lon);
    const double radiansPerSecond = kPi / 180.0 / 3600.0;
    return {(la->negative ? -1.0 : 1.0) * static_cast<double>(la->seconds) * radiansPerSecond,
            (lo->negative ? -1.0 : 1.0) * static_cast<double>(lo->seconds) * radiansPerSecond};
}

// A line too short for whole seconds inside it is refused and says how long it must be; every
// line laid out has two different whole-second ends, each between its endpoint and the centre
// along the line (within the 3 ft in which the search measures two points as one).
TEST(LineSolution, ShortLinesHaveWholeSecondEndsInsideOrAreRefused) {
    // Both branches of the loop are counted, because a solver that refused every line, or none,
    // would leave one set of checks unrun without failing any of them.
    int refused = 0;
    int laidOut = 0;
    // The latitudes matter because a second of longitude shrinks with their cosine: about 101 ft
    // near the equator, 75 ft at 42 degrees and 43 ft at 65. Together the loops make 3 * 6 * 5 * 2
    // = 180 lines.
    for (const char* lat : {"00:00.500N", "42:07.173N", "65:10.250S"}) {
        for (const char* heading : {"0", "45", "90", "179", "240", "301.5"}) {
            for (const char* length : {"10", "40", "100", "200", "400"}) {
                for (const SolveMode mode : {SolveMode::EndpointKnown, SolveMode::CenterKnown}) {
                    SCOPED_TRACE(std::string(lat) + " heading " + heading + " length " + length);
                    const LineResult r = solve(mode, lat, "076:54.106W", heading, length);
                    if (!r.ok()) {
                        ++refused;
                        EXPECT_EQ(r.fieldAtFault(), Field::Lwidth);
                        const std::string& m = r.refusal().message;
                        // The text is cut off before the east-west figure, which changes with the
                        // latitude. The north-south one does not: 111.195 * 3280.8 / 3600 is 101
                        // ft.
                        EXPECT_EQ(m.find(std::string("Line length: a line of \"") + length +
                                         "\" feet is too short for whole-second ends inside it: at this latitude a "
                                         "whole second is 101 ft north-south and "),
                                  0U)
                            << m;
                        // The length it names is laid out, here and with this heading.
                        const std::size_t at = m.find("make it at least ");
                        // Fatal, because the substring below is counted from this position.
                        ASSERT_NE(at, std::string::npos) << m;
                        // 17 is the length of "make it at least ", and the last 3 characters of
                        // the message follow the number. If the wording changes, both counts must
                        // change with it.
                        const std::string least = m.substr(at + 17, m.size() - at - 17 - 3);
                        // The length is fed back as typed text with the same mode, latitude and
                        // heading, so advice that is rounded too low shows up here.
                        EXPECT_TRUE(solve(mode, lat, "076:54.106W", heading, least).ok()) << least;
                        EXPECT_EQ(r.texts.NSlat1 + r.texts.NSlon1 + r.texts.NSlat2 + r.texts.NSlon2, "");
                        continue;
                    }
                    ++laidOut;
                    const LineTexts& t = r.texts;
                    // One differing coordinate is enough: a line due north may well have the same
                    // whole-second longitude at both ends.
                    EXPECT_FALSE(t.NSlat1 == t.NSlat2 && t.NSlon1 == t.NSlon2) << all(t);
                    const GeoPoint e1 = r.solution().Endpoint1;
                    const Feet e2 = feetFrom(e1, r.solution().Endpoint2);
                    const double lineFt = std::hypot(e2.east, e2.north);
                    // Projects a point on the line by the dot product with its direction: endpoint
                    // 1 gives 0, endpoint 2 gives lineFt, and a point behind endpoint 1 gives a
                    // negative number. Distance to the side is ignored.
                    const auto along = [&](GeoPoint p) {
                        const Feet f = feetFrom(e1, p);
                        return (f.east * e2.east + f.north * e2.north) / lineFt;
                    };
                    // The centre is measured and not taken as lineFt / 2, because it is rounded to
                    // its text and can lie a few feet off the middle.
                    const double centre = along(r.solution().Center);
                    const double first = along(wholeSecondPoint(t.NSlat1, t.NSlon1));
                    const double second = along(wholeSecondPoint(t.NSlat2, t.NSlon2));
                    constexpr double kSlackFt = 3.0;
                    // The four checks keep the order endpoint 1, first, centre, second, endpoint
                    // 2. With a centre at 200 on a line of 400 ft, first may lie from -3 to 203
                    // and second from 197 to 403.
                    EXPECT_GE(first, -kSlackFt) << all(t);
                    EXPECT_LE(first, centre + kSlackFt) << all(t);
                    EXPECT_GE(second, centre - kSlackFt) << all(t);
                    EXPECT_LE(second, lineFt + kSlackFt) << all(t);
                }
            }
        }
    }
    // Both kinds occur in the table: 10 ft is always refused, 400 ft mostly laid out.
    EXPECT_GT(refused, 0);
    EXPECT_GT(laidOut, 0);
}

// From the centre the limit is twice that from an endpoint, 7160000 against 3580000 ft, as each
// half reaches only half as far. In the last row the pole is 0.1 minutes away, about 608 ft, and
// the point is named as at fault instead of the length.
TEST(LineSolution, ALineThatReachesTooFarRoundSaysHowLongItMayBe) {
    const struct {
        const char* what;
        SolveMode mode;
        const char* lat;
        const char* length;
        Field field;
        const char* message;
    } cases[] = {
        {"a long line from 42 degrees", SolveMode::EndpointKnown, "42:07.173N", "4000000", Field::Lwidth,
         "Line length: \"4000000\" feet reaches too far round the earth: at this latitude a line may be at most "
         "3580000 ft long"},
        {"the same from the centre, twice as long", SolveMode::CenterKnown, "42:07.173N", "8000000", Field::Lwidth,
         "at this latitude a line may be at most 7160000 ft long"},
        {"near the pole the length is still at fault", SolveMode::EndpointKnown, "89:00.000N", "83600", Field::Lwidth,
         "at this latitude a line may be at most 56500 ft long"},
        {"at the pole itself the point is", SolveMode::EndpointKnown, "89:59.900N", "3300", Field::Elat1,
         "Endpoint 1 latitude: the point is too close to a pole for a line of this length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Heading 0 sends the line straight towards the north pole, so the whole length counts
        // against the latitude that is left.
        const LineResult r = solve(c.mode, c.lat, "000:00.000E", "0", c.length);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.fieldAtFault(), c.field);
        // Searched for anywhere in the message, since some rows give only a later part of it.
        EXPECT_NE(r.refusal().message.find(c.message), std::string::npos) << r.refusal().message;
    }
    // The length the message names is laid out.
    EXPECT_TRUE(solve(SolveMode::EndpointKnown, "42:07.173N", "000:00.000E", "0", "3580000").ok());
    EXPECT_TRUE(solve(SolveMode::CenterKnown, "42:07.173N", "000:00.000E", "0", "7160000").ok());
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// The field table names each field once, each text of LineTexts once, and every name, caption,
// label and column once: a row copied or a text left out would show a field twice.
TEST(FieldTable, NamesEachFieldAndEachTextOnce) {
    // Never filled: the texts serve only for their addresses, which tell the members apart.
    LineTexts texts;
    std::set<Field> fields;
    std::set<const std::string*> members;
    std::set<std::string_view> names, labelNames, captions, labels, columns;
    // The row has to be a reference, because its address is compared with the one fieldRow
    // returns.
    for (const FieldRow& row : kFieldRows) {
        fields.insert(row.field);
        members.insert(&(texts.*row.text));
        names.insert(row.name);
        labelNames.insert(row.labelName);
        captions.insert(row.caption);
        labels.insert(row.label);
        // Rows without a column have an empty one, and several may share it, so it is kept out of
        // the set.
        if (!row.column.empty()) {
            columns.insert(row.column);
        }
        // Addresses are compared, not contents: the lookup must return the table's own row, and
        // textOf the very member which that row points to.
        EXPECT_EQ(&fieldRow(row.field), &row);
        EXPECT_EQ(&textOf(texts, row.field), &(texts.*row.text));
    }
    // A set drops repeats, so a size equal to the number of rows proves that no two rows share a
    // field.
    EXPECT_EQ(fields.size(), kFieldRows.size());
    EXPECT_EQ(members.size(), kFieldRows.size());
    // Compares sizes to find a text that no row mentions. This works only while LineTexts holds
    // nothing but std::string members; one of another type would upset the sum.
    EXPECT_EQ(sizeof(LineTexts), kFieldRows.size() * sizeof(std::string)) << "a text of LineTexts has no row";
    for (const auto* set : {&names, &labelNames, &captions, &labels}) {
        EXPECT_EQ(set->size(), kFieldRows.size());
    }
    // Not the number of rows, as some have no column. A new column needs a new count here, and two
    // rows with the same column would make it fall short.
    EXPECT_EQ(columns.size(), 10U);
    EXPECT_EQ(fieldLabel(Field::Elat1), "Endpoint 1 latitude");
}

}  // namespace
}  // namespace vantorel
