/*
 * Drives calculateLine from typed texts to a solved line and checks the texts, the points in
 * radians and the errors it returns. The known point is either endpoint 1 or the centre, as the
 * mode says, and the heading and length give the rest. The `solve` helper runs each calculation on
 * a new LineState, so the tests built on it share nothing; one test reuses a state on purpose to
 * show that old values do not leak. Refused inputs must name the field at fault, and texts
 * finished before a failure stay in the result.
 */
#include "solver/line_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel {
namespace {

// Only Pi is filled in. It is the same kPi the tests pass to datlattorad and datlontorad, which
// lets them compare radians for exact equality.
LineState freshState() {
    LineState s;
    s.Pi = kPi;
    return s;
}

// The mode decides whether `lat` and `lon` mean endpoint 1 or the centre. The defaults are the
// sample line's heading and length in feet. The state is local and dropped on return, so the tests
// see only what the LineResult carries.
LineResult solve(SolveMode mode, std::string lat, std::string lon, std::string heading = "240",
                 std::string length = "3300") {
    LineState s = freshState();
    return calculateLine(LineInput{mode, std::move(lat), std::move(lon), std::move(heading), std::move(length)}, s);
}

// Order: endpoint 1, centre, endpoint 2, then the whole-second texts of endpoints 1 and 2. One
// comparison covers them all, and a failure prints the whole line.
std::string all(const LineTexts& t) {
    return t.Elat1 + " " + t.Elon1 + " | " + t.CenterLat + " " + t.CenterLon + " | " + t.Elat2 + " " + t.Elon2 +
           " | " + t.NSlat1 + " " + t.NSlon1 + " | " + t.NSlat2 + " " + t.NSlon2;
}

// The sample line from either end gives the other's point and the same whole seconds;
// endpoint 2 is turned from a different pivot in each mode, so its last digit may differ.
TEST(LineSolution, SampleLineSolvesBothWays) {
    // Half of 3300 ft on heading 240 goes 1650 x cos 60 = 825 ft south. A minute of latitude is
    // about 6080 ft, so that is 0.136 minutes: 07.173 becomes 07.037.
    const LineResult fromEnd = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    ASSERT_TRUE(fromEnd.ok()) << fromEnd.error->message;
    // Whole seconds go toward the centre, not to the nearest. Endpoint 1 at 07.173N is 10.38
    // seconds and goes south to 10, while 54.106W is 6.36 seconds and goes west to 07. Endpoint 2
    // goes the other way: 54.12 seconds north to 55 and 44.4 seconds east to 44.
    EXPECT_EQ(all(fromEnd.texts),
              "42:07.173N 076:54.106W | 42:07.037N 076:54.423W | 42:06.902N 076:54.740W | N420710 W0765407 | "
              "N420655 W0765444");

    const LineResult fromCentre = solve(SolveMode::CenterKnown, "42:07.037N", "076:54.423W");
    ASSERT_TRUE(fromCentre.ok()) << fromCentre.error->message;
    EXPECT_EQ(all(fromCentre.texts),
              "42:07.173N 076:54.106W | 42:07.037N 076:54.423W | 42:06.901N 076:54.740W | N420710 W0765407 | "
              "N420655 W0765444");
}

TEST(LineSolution, CentreCarriesThePrecisionOfItsTexts) {
    const LineResult r = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    ASSERT_TRUE(r.ok());
    // Exact equality holds because the centre's radians match its rounded text read back. A
    // thousandth of a minute of latitude is about 6 ft, so this rounding is no mere last-bit
    // matter.
    EXPECT_EQ(r.solution.Center.lat, datlattorad(r.texts.CenterLat, kPi));
    EXPECT_EQ(r.solution.Center.lon, datlontorad(r.texts.CenterLon, kPi));
    // Endpoint 2 keeps the full precision of the turn, not the value of its text.
    EXPECT_NE(r.solution.Endpoint2.lat, datlattorad(r.texts.Elat2, kPi));
}

TEST(LineSolution, GivenTextsStayAsTyped) {
    const LineResult r = solve(SolveMode::EndpointKnown, "42:7.173N", "76:54.106W");
    ASSERT_TRUE(r.ok());
    // The one-digit minutes and two-digit degrees are not padded to the usual form, while the
    // computed centre latitude has its full ten characters, as in 42:07.037N.
    EXPECT_EQ(r.texts.Elat1, "42:7.173N");
    EXPECT_EQ(r.texts.Elon1, "76:54.106W");
    EXPECT_EQ(r.texts.CenterLat.size(), 10U);
}

TEST(LineSolution, NumbersWithUnitsReadAsTheNumberAlone) {
    const LineResult plain = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300");
    const LineResult units = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", " 240 deg", "3300ft");
    ASSERT_TRUE(units.ok());
    EXPECT_EQ(all(units.texts), all(plain.texts));
}

TEST(LineSolution, HeadingsOfTheWholeCompassAreHonoured) {
    // Heading 300 points north-west: latitude grows and, with west negative, longitude falls.
    const LineResult nw = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "300");
    ASSERT_TRUE(nw.ok());
    const GeoPoint e1 = nw.solution.Endpoint1;
    for (GeoPoint p : {nw.solution.Center, nw.solution.Endpoint2}) {
        EXPECT_GT(p.lat, e1.lat);
        EXPECT_LT(p.lon, e1.lon);
    }
    // -60 and 300 are the same direction, a whole turn apart, so every text must match.
    const LineResult minus60 = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "-60");
    EXPECT_EQ(all(minus60.texts), all(nw.texts));

    // With the centre known, endpoint 1 lies back along the heading: for 30 degrees it is at
    // bearing 210, and endpoint 2 is at 30.
    const LineResult ne = solve(SolveMode::CenterKnown, "42:07.037N", "076:54.423W", "30");
    ASSERT_TRUE(ne.ok());
    const GeoPoint c = ne.solution.Center;
    EXPECT_LT(ne.solution.Endpoint1.lat, c.lat);  // south-west
    EXPECT_LT(ne.solution.Endpoint1.lon, c.lon);
    EXPECT_GT(ne.solution.Endpoint2.lat, c.lat);  // north-east
    EXPECT_GT(ne.solution.Endpoint2.lon, c.lon);
    // On one line: the centre lies halfway, the endpoints mirror each other about it.
    // (to a few centimetres: the sphere curves the mean).
    EXPECT_NEAR(ne.solution.Endpoint1.lat + ne.solution.Endpoint2.lat, 2 * c.lat, 1e-8);
    EXPECT_NEAR(ne.solution.Endpoint1.lon + ne.solution.Endpoint2.lon, 2 * c.lon, 1e-8);
}

TEST(LineSolution, LongitudesBeyondHundredDegreesKeepThreeDigits) {
    // The centre is 1650 ft further west, about 0.276 minutes at this latitude, so 99:59.990
    // passes into 100 degrees.
    const LineResult r = solve(SolveMode::EndpointKnown, "10:00.000N", "099:59.990W", "270");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.texts.CenterLon.substr(0, 4), "100:");
    EXPECT_EQ(r.solution.Center.lon, datlontorad(r.texts.CenterLon, kPi));
}

// 95 degrees and 75 minutes are solved, not refused. The pole cases in
// InputsThatCannotMakeALineAreRefused concern points near a pole, not an upper limit on degrees.
TEST(LineSolution, RangesAreNotTested) {
    const LineResult r = solve(SolveMode::EndpointKnown, "95:00.000N", "076:54.106W");
    EXPECT_TRUE(r.ok()) << r.error->message;
    const LineResult minutes = solve(SolveMode::EndpointKnown, "42:75.000N", "076:54.106W");
    EXPECT_TRUE(minutes.ok());
}

TEST(LineSolution, NothingOfAnEarlierCallIsRead) {
    const LineResult fresh = solve(SolveMode::EndpointKnown, "42:07.173N", "076:54.106W");
    LineState used = freshState();
    // Values unlike any the sample line produces, so that a leftover would move a point and change
    // the texts.
    used.RotatedPoint = {1.0, 2.0};
    used.Pivot = {-0.3, 0.7};
    used.ArmPoint = {0.1, 0.1};
    used.DmsSeconds = 12.5F;
    // This call is refused for its short length and its result is ignored; it serves to leave the
    // state as a failed calculation does before the good input follows.
    calculateLine(LineInput{SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "0.0000001"}, used);
    const LineResult again = calculateLine(LineInput{SolveMode::EndpointKnown, "42:07.173N", "076:54.106W", "240", "3300"}, used);
    EXPECT_EQ(all(again.texts), all(fresh.texts));
}

// `messageStart` needs to hold only the beginning of the message, enough to tell the field and the
// reason, so the rest of the wording may change freely.
struct ErrorCase {
    const char* what;
    SolveMode mode;
    std::string lat, lon, heading, length;
    Field field;
    const char* messageStart;
};

TEST(LineSolution, InputsThatCannotMakeALineAreRefused) {
    // 1e400, more than a double can hold.
    const std::string huge = "1" + std::string(400, '0');
    const auto E = SolveMode::EndpointKnown;
    const auto C = SolveMode::CenterKnown;
    // A quarter of the way round is about 10,007 km, and 33,000,000 ft is 10,058 km, just over it.
    // From the centre, each half of 66,000,000 ft is that same length. In the row with the
    // computed longitude, the field is the centre's although the centre was not typed: going west
    // from 999:59.999W reaches 1000 degrees.
    const ErrorCase cases[] = {
        {"empty endpoint latitude", E, "", "076:54.106W", "240", "3300", Field::Elat1, "Endpoint 1 latitude: the text is empty"},
        {"empty endpoint longitude", E, "42:07.173N", "", "240", "3300", Field::Elon1, "Endpoint 1 longitude: the text is empty"},
        {"empty centre latitude", C, "", "076:54.423W", "240", "3300", Field::CenterLat, "Center latitude: the text is empty"},
        {"empty centre longitude", C, "42:07.037N", "", "240", "3300", Field::CenterLon, "Center longitude: the text is empty"},
        {"zero length", E, "42:07.173N", "076:54.106W", "240", "0", Field::Lwidth, "Line length: the length reads as 0 feet"},
        {"length without a number", E, "42:07.173N", "076:54.106W", "240", "abc", Field::Lwidth, "Line length: \"abc\" does not begin"},
        {"empty length", C, "42:07.037N", "076:54.423W", "240", "", Field::Lwidth, "Line length: \"\" does not begin"},
        {"length under a foot", E, "42:07.173N", "076:54.106W", "240", "0.0000001", Field::Lwidth, "Line length: \"0.0000001\" feet is too short"},
        {"length under a foot from the centre", C, "42:07.037N", "076:54.423W", "240", "0.0000001", Field::Lwidth, "Line length: \"0.0000001\" feet is too short"},
        {"length too large", E, "42:07.173N", "076:54.106W", "240", huge, Field::Lwidth, "Line length: \"1000"},
        {"heading too large", E, "42:07.173N", "076:54.106W", "1" + std::string(50, '0'), "3300", Field::FTdir, "Heading: \"1000"},
        {"north pole", E, "90:00.000N", "076:54.106W", "240", "3300", Field::Elat1, "Endpoint 1 latitude: the point is too close to a pole"},
        {"next to the south pole", C, "89:59.999S", "000:00.000E", "240", "3300", Field::CenterLat, "Center latitude: the point is too close to a pole"},
        {"computed longitude too wide", E, "42:07.173N", "999:59.999W", "270", "3300", Field::CenterLon, "Center longitude: the computed value of 1000 degrees"},
        {"round the earth at the equator", E, "00:00.000N", "000:00.000E", "240", "1" + std::string(300, '0'), Field::Lwidth, "Line length: \"1000"},
        {"a quarter of the way round", E, "00:00.000N", "000:00.000E", "90", "33000000", Field::Lwidth, "Line length: \"33000000\" feet is too long"},
        {"half the way round from the centre", C, "00:00.000N", "000:00.000E", "90", "66000000", Field::Lwidth, "Line length: \"66000000\" feet is too long"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineResult r = solve(c.mode, c.lat, c.lon, c.heading, c.length);
        // ASSERT, since the lines below read `error`, which is set only on failure.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->field, c.field);
        // rfind with position 0 can match only at the start, so this is a starts-with test; any
        // other outcome gives npos.
        EXPECT_EQ(r.error->message.rfind(c.messageStart, 0), 0U) << r.error->message;
        // The given point's texts stay as given; nothing is made up for the others.
        const LineTexts& t = r.texts;
        if (c.mode == E) {
            EXPECT_EQ(t.Elat1, c.lat);
            EXPECT_EQ(t.Elon1, c.lon);
        } else {
            EXPECT_EQ(t.CenterLat, c.lat);
            EXPECT_EQ(t.CenterLon, c.lon);
        }
        // The joined string is empty only if each of the six texts is.
        EXPECT_EQ(t.Elat2 + t.Elon2 + t.NSlat1 + t.NSlon1 + t.NSlat2 + t.NSlon2, "");
    }
}

TEST(LineSolution, LongLinesWithinAQuarterOfTheEarthSolve) {
    // 30 million feet is about 9,144 km: less than a quarter of the way round.
    const LineResult r = solve(SolveMode::EndpointKnown, "00:00.000N", "000:00.000E", "90", "30000000");
    // The streamed message is evaluated only when the check fails, so `error` is not read on
    // success.
    ASSERT_TRUE(r.ok()) << r.error->message;
    // 9,144 km at about 111.2 km to the degree is 82.2 degrees along the equator.
    EXPECT_EQ(r.texts.Elon2.substr(0, 4), "082:");
}

TEST(LineSolution, AWholeSecondTextThatDoesNotFitNamesItsOwnField) {
    // Endpoint 1 lies just below 1000 degrees east: its whole-second longitude rounds up to
    // 1000 degrees, which the form cannot hold; its latitude fits and is kept.
    const LineResult r = solve(SolveMode::EndpointKnown, "42:07.173N", "999:59.999E", "0");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->field, Field::NSlon1);
    EXPECT_EQ(r.error->message.rfind("Nearest second endpoint 1 longitude: ", 0), 0U) << r.error->message;
    // 07.173 minutes is 10.38 seconds. With heading 0 the centre lies north, so it goes up to 11;
    // the sample line, heading south-west, gives 10 for the same latitude.
    EXPECT_EQ(r.texts.NSlat1, "N420711");  // toward the centre, to the north
    EXPECT_EQ(r.texts.NSlon1, "");
}

TEST(LineSolution, PartialResultsBeforeAFailureAreKept) {
    // Endpoint 1 fits its form, endpoint 2 does not.
    const LineResult r = solve(SolveMode::CenterKnown, "42:07.037N", "999:59.990W", "270");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->field, Field::Elon2);
    // Endpoint 1 must be written before endpoint 2 is tried, or its longitude text would be
    // missing here.
    EXPECT_EQ(r.texts.Elon1.size(), 11U);
    EXPECT_EQ(r.texts.Elon2, "");
}

}  // namespace
}  // namespace vantorel
