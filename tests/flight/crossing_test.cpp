// SPDX-License-Identifier: GPL-3.0-or-later
// Crossings of made-up tracks whose time, height and side are known by construction: straight
// tracks at known speed across lines at the equator, 42 N, 65 S and on the 180th meridian, and
// the cases a scorer argues about (a foot from an end, a fix on the line, a touch, a gap,
// midnight).

#include "flight/crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vantorel::flight;
using vantorel::DegreePoint;

// The sphere's feet per degree: 111.195 km at 3280.8 ft per km.
constexpr double kFeetPerDegree = 111.195 * 3280.8;
// Heights are compared to 0.01 ft or closer, so this factor must match the one used by the code
// under test. With 3.28084 instead, 1100 m would be 3608.92 ft and not 3608.88, and the cases
// would fail.
constexpr double kFeetPerMetre = 3.2808;
// About 2.74 millionths of a degree, as a degree is some 364,809 ft. It holds along the equator,
// where the cases that use it lie.
constexpr double kOneFootDeg = 1.0 / kFeetPerDegree;
constexpr double kMinute = 1.0 / 60.0;

// One fix of a made-up track: positions in thousandths of a minute, exactly as a log writes them.
struct TrackFix {
    int time;  // seconds after 00:00 UTC; past 86400 the clock shows the next day
    // South and west are negative, and 60000 make a degree: -(65 * 60000 + 500) is 65 degrees 0.5
    // minutes south.
    int latMm;
    int lonMm;
    // The two altitudes differ by default, so a height taken from the wrong one shows up as a
    // wrong number.
    int gnssM = 1000;
    int pressureM = 900;
    char validity = 'A';
};

// Writes a short header and then one B record per fix, in the order given and without sorting, so
// a test can make the clock run backwards. With gnss false, each GNSS altitude is written as 00000
// and the pressure altitude stays.
std::string igcLog(const std::vector<TrackFix>& fixes, bool gnss = true) {
    std::string log = "AXXX001 Made-up recorder\r\nHFDTE180626\r\nHFPLTPILOTINCHARGE:Cy Invented\r\n";
    for (const TrackFix& f : fixes) {
        // The header's date is written once, so a fix past midnight shows just a smaller clock
        // time: 86402 becomes 00:00:02.
        const int t = f.time % 86400;
        // The sign is carried by the letters N, S, E and W, so the digits are made from absolute
        // values.
        const int lat = std::abs(f.latMm);
        const int lon = std::abs(f.lonMm);
        // A record here takes 35 characters, plus the line end and the terminating zero: 38 in all
        // for values within their field widths.
        char line[64];
        // Degrees are the whole 60000s and the minutes the remainder: 600500 gives 01000500E and
        // -100 gives 0000100S. The pressure altitude comes before the GNSS altitude, the reverse
        // of their order in TrackFix.
        std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05d%c%03d%05d%c%c%05d%05d\r\n", t / 3600, t / 60 % 60,
                      t % 60, lat / 60000, lat % 60000, f.latMm < 0 ? 'S' : 'N', lon / 60000, lon % 60000,
                      f.lonMm < 0 ? 'W' : 'E', f.validity, f.pressureM, gnss ? f.gnssM : 0);
        log += line;
    }
    return log;
}

constexpr int kNoon = 12 * 3600;
// The equator line: one minute of longitude east from 10 E; its centre at 10 E 0.5'.
const DegreePoint kEq1{0.0, 10.0};
const DegreePoint kEq2{0.0, 10.0 + kMinute};
// In TrackFix units, 10 degrees and 0.5 minutes. A track flown at this longitude meets the equator
// line at its centre, where alongFt is 0.
constexpr int kEqCentreLon = 10 * 60000 + 500;

// What one crossing must come out as. The time runs on past midnight and does not wrap. alongFt is
// measured from the line's centre and is positive toward endpoint 2; marginFt is the distance to
// the nearer end. gapS is the time between the two fixes the crossing was worked out from.
struct Expected {
    std::int64_t centiseconds;
    Direction direction;
    double alongFt;
    double marginFt;
    std::optional<double> heightFt;
    std::int64_t gapS;
};

struct CrossingCase {
    const char* name;
    DegreePoint end1, end2;
    std::vector<TrackFix> track;
    CheckSettings settings;
    std::vector<Expected> crossings;
    // An index into crossings, not a number of them: 0 means the first crossing counts, and an
    // empty value means none does.
    std::optional<std::size_t> counts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CrossingCase. Without it a failing case would be shown as raw bytes and not by its name.
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

// Settings for a finish with a course in degrees true, everything else left at its default.
CheckSettings toward(double deg) {
    CheckSettings s;
    s.directionDeg = deg;
    return s;
}

// Half the equator line, about 3040 ft, and so the margin of a crossing at its centre. It stands
// above the cases because objects in one source file are initialised in the order they are
// written.
const double kHalfMinuteFt = 0.5 * kMinute * kFeetPerDegree;

// Times and heights follow from the share of the leg flown before the line. From -100 to 300 in 4
// s, the equator is reached after a quarter: 1 s past noon, at 1000 + 400 / 4 = 1100 m. At 65 S,
// 300 of 400 units take 6 of 8 s. In the 5-minute gap the V fixes are passed over, so the leg runs
// from -100 to 200 in 300 s and crosses at 100 s, not at the V fix that sits on the line.
const CrossingCase kCases[] = {
    {"equator, northbound at the centre",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon, 1000}, {kNoon + 4, 300, kEqCentreLon, 1400}},
     toward(0),
     {{(kNoon + 1) * 100LL, Direction::With, 0.0, kHalfMinuteFt, 1100 * kFeetPerMetre, 4}},
     0},
    {"42 N, a north-south line, eastbound",
     {42.0 - kMinute, -76.0},
     {42.0 + kMinute, -76.0},
     {{kNoon, 42 * 60000, -(76 * 60000 + 200)}, {kNoon + 4, 42 * 60000, -(75 * 60000 + 59400)}},
     toward(90),
     {{(kNoon + 1) * 100LL, Direction::With, 0.0, 2 * kHalfMinuteFt, 1000 * kFeetPerMetre, 4}},
     0},
    {"65 S, westbound against the direction, south of the centre",
     {-65.0 - kMinute, 20.0},
     {-65.0 + kMinute, 20.0},
     {{kNoon, -(65 * 60000 + 500), 20 * 60000 + 300}, {kNoon + 8, -(65 * 60000 + 500), 19 * 60000 + 59900}},
     toward(90),
     {{(kNoon + 6) * 100LL, Direction::Against, -kHalfMinuteFt, kHalfMinuteFt, 1000 * kFeetPerMetre, 8}},
     std::nullopt},
    {"across the 180th meridian, eastbound",
     {10.0 - kMinute, 180.0},
     {10.0 + kMinute, 180.0},
     {{kNoon, 10 * 60000, 180 * 60000 - 200}, {kNoon + 2, 10 * 60000, -(180 * 60000 - 200)}},
     toward(90),
     {{(kNoon + 1) * 100LL, Direction::With, 0.0, 2 * kHalfMinuteFt, 1000 * kFeetPerMetre, 2}},
     0},
    {"a foot inside endpoint 2",
     {0.0, 0.0},
     {0.0, 0.5 * kMinute + kOneFootDeg},
     {{kNoon, -100, 500}, {kNoon + 2, 100, 500}},
     toward(0),
     {{(kNoon + 1) * 100LL, Direction::With, 0.5 * kMinute* kFeetPerDegree / 2 - 0.5, 1.0, 1000 * kFeetPerMetre, 2}},
     0},
    {"a foot outside endpoint 2: no crossing",
     {0.0, 0.0},
     {0.0, 0.5 * kMinute - kOneFootDeg},
     {{kNoon, -100, 500}, {kNoon + 2, 100, 500}},
     toward(0),
     {},
     std::nullopt},
    {"a fix exactly on the line, then the other side: one crossing at that fix",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon}, {kNoon + 2, 0, kEqCentreLon, 1200}, {kNoon + 4, 100, kEqCentreLon}},
     toward(0),
     {{(kNoon + 2) * 100LL, Direction::With, 0.0, kHalfMinuteFt, 1200 * kFeetPerMetre, 2}},
     0},
    {"two fixes on the line: the crossing is at the last of them",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon},
      {kNoon + 2, 0, kEqCentreLon},
      {kNoon + 3, 0, kEqCentreLon},
      {kNoon + 5, 100, kEqCentreLon}},
     toward(0),
     {{(kNoon + 3) * 100LL, Direction::With, 0.0, kHalfMinuteFt, 1000 * kFeetPerMetre, 2}},
     0},
    {"a touch: to the line and back is no crossing",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon}, {kNoon + 2, 0, kEqCentreLon}, {kNoon + 4, -100, kEqCentreLon}},
     toward(0),
     {},
     std::nullopt},
    {"a gap of 5 minutes, V fixes bridged",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon},
      {kNoon + 60, 0, kEqCentreLon, 1000, 900, 'V'},
      {kNoon + 120, 500, kEqCentreLon + 100, 1000, 900, 'V'},
      {kNoon + 300, 200, kEqCentreLon}},
     toward(0),
     {{(kNoon + 100) * 100LL, Direction::With, 0.0, kHalfMinuteFt, 1000 * kFeetPerMetre, 300}},
     0},
    {"midnight: the crossing is on the next day",
     kEq1,
     kEq2,
     {{86398, -100, kEqCentreLon}, {86402, 100, kEqCentreLon}},
     toward(0),
     {{86400 * 100LL, Direction::With, 0.0, kHalfMinuteFt, 1000 * kFeetPerMetre, 4}},
     0},
    {"no direction: listed, none counts",
     kEq1,
     kEq2,
     {{kNoon, -100, kEqCentreLon}, {kNoon + 4, 300, kEqCentreLon}},
     CheckSettings{},
     {{(kNoon + 1) * 100LL, Direction::None, 0.0, kHalfMinuteFt, 1000 * kFeetPerMetre, 4}},
     std::nullopt},
};

// Has no state of its own; it exists to hand each case to the test as a parameter.
class Crossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossings, KnownByConstruction) {
    const CrossingCase& c = GetParam();
    const auto line = JudgedLine::between(c.end1, c.end2);
    ASSERT_TRUE(line.ok());
    // Runs the whole way from log bytes to report, so these cases cover the reading of the log as
    // well as the geometry.
    const FlightReport report = checkFlight(igcLog(c.track), "track.igc", *line, c.settings);
    ASSERT_EQ(report.error, "");
    // Stops on a wrong number of crossings, since the loop indexes both lists with one counter.
    ASSERT_EQ(report.crossings.size(), c.crossings.size());
    for (std::size_t i = 0; i < c.crossings.size(); ++i) {
        SCOPED_TRACE(i);
        const Crossing& got = report.crossings[i];
        const Expected& want = c.crossings[i];
        // Compared exactly: the tracks are chosen so that the crossing falls on a whole second.
        EXPECT_EQ(got.centiseconds, want.centiseconds);
        EXPECT_EQ(got.direction, want.direction);
        // The arc between two fixes on one parallel bulges toward the pole (0.05 ft at 42 N here).
        EXPECT_NEAR(got.endMarginFt, want.marginFt, 0.1);
        // The case's name steers this check: one with "foot" in it is tested by its margin and not
        // by alongFt, so renaming a case can change what is tested.
        if (std::string(c.name).find("foot") == std::string::npos) {
            EXPECT_NEAR(got.alongFt, want.alongFt, 0.5);
        }
        ASSERT_TRUE(got.heightFt.has_value());
        // The expected height is dereferenced without a check, so each Expected in kCases needs
        // one. Logs without an altitude have tests of their own below.
        EXPECT_NEAR(*got.heightFt, *want.heightFt, 0.01);
        EXPECT_EQ(got.fixAfter - got.fixBefore, want.gapS);
    }
    // Compares the optionals themselves, so a crossing that counts where none should also fails.
    // The report's own reason is printed with it.
    EXPECT_EQ(report.counts, c.counts) << report.why;
}

INSTANTIATE_TEST_SUITE_P(Tracks, Crossings, ::testing::ValuesIn(kCases));

// Three crossings: north, south, north again, a hundred seconds apart.
std::string threeCrossings() {
    std::vector<TrackFix> track;
    // Fixes at 0, 100, 200 and 300 s lie 0.1 minutes south and north of the line in turn, so the
    // crossings fall halfway between, at 50, 150 and 250 s past noon.
    for (int i = 0; i <= 3; ++i) {
        track.push_back({kNoon + 100 * i, i % 2 == 0 ? -100 : 100, kEqCentreLon});
    }
    return igcLog(track);
}

TEST(WhichCrossingCounts, FinishIsTheFirstWithAfterTheBound) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    CheckSettings s = toward(0);
    FlightReport r = checkFlight(threeCrossings(), "f.igc", line, s);
    ASSERT_EQ(r.crossings.size(), 3U);
    EXPECT_EQ(r.crossings[1].direction, Direction::Against);
    EXPECT_EQ(r.counts, 0U);
    EXPECT_NE(r.why.find("the first crossing with the direction (0 degrees true) after the log's first fix"),
              std::string::npos)
        << r.why;
    // The northbound crossing at 50 s is now too early and the one at 150 s runs south, which
    // leaves the one at 250 s, index 2.
    s.after = {TimeBound::Kind::Time, kNoon + 60};
    r = checkFlight(threeCrossings(), "f.igc", line, s);
    EXPECT_EQ(r.counts, 2U) << r.why;
    // Past the last crossing. They may still be listed, but none counts, and the reason has to say
    // so.
    s.after = {TimeBound::Kind::Time, kNoon + 260};
    r = checkFlight(threeCrossings(), "f.igc", line, s);
    EXPECT_FALSE(r.counts.has_value());
    EXPECT_NE(r.why.find("no crossing with the direction"), std::string::npos) << r.why;
}

TEST(WhichCrossingCounts, StartIsTheLastWithBeforeTheBound) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    CheckSettings s = toward(0);
    s.kind = LineKind::Start;
    FlightReport r = checkFlight(threeCrossings(), "f.igc", line, s);
    // The same log as for the finish, but a start takes the last crossing with the direction and
    // not the first.
    EXPECT_EQ(r.counts, 2U) << r.why;
    // Shuts out the crossing at 250 s. The one at 150 s is earlier than the bound but runs against
    // the direction, so the answer falls back to index 0.
    s.before = {TimeBound::Kind::Time, kNoon + 200};
    r = checkFlight(threeCrossings(), "f.igc", line, s);
    EXPECT_EQ(r.counts, 0U) << r.why;
}

TEST(WhichCrossingCounts, TaskGivesTheDirectionAndTheBound) {
    // Start far south, turn point north of the line, finish on the line's south side: the last
    // leg runs south, so only the southbound crossing after the turn point counts.
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    std::string log = threeCrossings();
    // The turn point lies 0.5 minutes north of the line and the finish 0.5 minutes south of it on
    // the same meridian, so the last leg's course is exactly 180 degrees.
    const std::string task =
        "C180626115000000000000001 Made-up task\r\nC0000000N00000000ETAKEOFF\r\n"
        "C0010000S01000500ESTART\r\nC0000500N01000500ETURN\r\nC0000500S01000500EFINISH\r\nC0000000N00000000ELANDING\r"
        "\n";
    // Puts the task between the header and the first fix. The search is for the first capital B in
    // the log, so the header text in igcLog must not contain one.
    log.insert(log.find("B"), task);
    CheckSettings s;
    s.directionFromTask = true;
    s.after = {TimeBound::Kind::Task, 0};
    const FlightReport r = checkFlight(log, "f.igc", line, s);
    ASSERT_EQ(r.crossings.size(), 3U);
    ASSERT_TRUE(r.directionDeg.has_value());
    EXPECT_NEAR(*r.directionDeg, 180.0, 1e-6);
    // With and Against are relative to the direction in use: this southbound crossing is Against
    // when the course is 0 degrees.
    EXPECT_EQ(r.crossings[1].direction, Direction::With);
    // The fixes at 100 s and 300 s come equally close to the turn point, and the earlier is taken,
    // 12:01:40. The crossing at 150 s is then the first southbound one after it.
    EXPECT_EQ(r.counts, 1U) << r.why;
    EXPECT_NE(r.why.find("after the closest approach to the last turn point (TURN) at 12:01:40"), std::string::npos)
        << r.why;
}

TEST(Direction, WithinTenDegreesOfTheLineTellsNoSide) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    EXPECT_NEAR(line.headingDeg(), 90.0, 1e-6);
    // The line heads 90 degrees, or 270 in reverse. The widest of these are 279 and 260.5, which
    // lie 9 and 9.5 degrees from the reverse heading.
    for (const double deg : {90.0, 95.0, 85.0, 270.0, 279.0, 260.5}) {
        EXPECT_EQ(line.sideOfCourse(deg), 0) << deg;
    }
    EXPECT_EQ(line.sideOfCourse(0.0), 1);
    EXPECT_EQ(line.sideOfCourse(101.0), -1);
    EXPECT_EQ(line.sideOfCourse(259.0), -1);
    // Two equal ends give no heading and no sides, so no line is made of them.
    EXPECT_FALSE(JudgedLine::between(kEq1, kEq1).ok());
}

TEST(Heights, PressureCorrectedToTheTakeOffField) {
    // At rest at 100 m on the standard atmosphere, then north at 92 m/s across the line at
    // 400 m: 300 m above the field, whose elevation is 500 ft.
    std::vector<TrackFix> track;
    // The fixes at rest give the pressure level of the field, 100 m, from which the later heights
    // are measured.
    for (int i = 0; i < 5; ++i) {
        track.push_back({kNoon + i, -2000, kEqCentreLon, 1000, 100});
    }
    // Each step is 0.1 minutes of latitude in 2 s. The last of them ends at -100 units 42 s past
    // noon, so the next fix, at +100, makes the crossing.
    for (int i = 1; i <= 19; ++i) {
        track.push_back({kNoon + 4 + 2 * i, -2000 + 100 * i, kEqCentreLon, 1000, i == 19 ? 400 : 400});
    }
    track.push_back({kNoon + 44, 100, kEqCentreLon, 1000, 400});
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    CheckSettings s = toward(0);
    s.altitude = AltitudeSource::Pressure;
    s.fieldElevationFt = 500.0;
    s.baseFt = 1500.0;
    const FlightReport r = checkFlight(igcLog(track), "f.igc", line, s);
    ASSERT_EQ(r.crossings.size(), 1U);
    ASSERT_TRUE(r.crossings[0].heightFt.has_value());
    EXPECT_NEAR(*r.crossings[0].heightFt, 300 * kFeetPerMetre + 500.0, 1e-6);
    // 300 m is 984.24 ft, and with the field's 500 ft the height is 1484.24 ft, just under the
    // base of 1500. The GNSS altitude of 1000 m would have been above it, so the result also shows
    // which source was used.
    EXPECT_EQ(r.crossings[0].window, Window::Below);
    // The report keeps the pressure altitude as recorded, 1312.32 ft, beside the corrected height.
    EXPECT_NEAR(r.crossings[0].pressureAltFt, 400 * kFeetPerMetre, 1e-6);
}

TEST(Heights, WindowsFromEitherBound) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    const std::string log = igcLog({{kNoon, -100, kEqCentreLon, 1000}, {kNoon + 4, 300, kEqCentreLon, 1400}});
    // 1100 m is 3608.88 ft.
    struct Row {
        // Either bound may be missing; the one given is still judged on its own side.
        std::optional<double> base, tops;
        Window window;
    };
    for (const Row& row : {Row{3000.0, 4000.0, Window::Inside}, Row{3700.0, 4000.0, Window::Below},
                           Row{std::nullopt, 3500.0, Window::Above}, Row{3000.0, std::nullopt, Window::Inside},
                           Row{std::nullopt, std::nullopt, Window::None}}) {
        CheckSettings s = toward(0);
        s.baseFt = row.base;
        s.topsFt = row.tops;
        const FlightReport r = checkFlight(log, "f.igc", line, s);
        ASSERT_EQ(r.crossings.size(), 1U);
        EXPECT_EQ(r.crossings[0].window, row.window);
    }
}

TEST(Heights, NoGnssAltitudeSaysSo) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    CheckSettings s = toward(0);
    // A base is set so that there is a window to judge. With no height the result must be None,
    // not Below as a height of 0 would give.
    s.baseFt = 1000.0;
    const FlightReport r =
        checkFlight(igcLog({{kNoon, -100, kEqCentreLon}, {kNoon + 4, 300, kEqCentreLon}}, false), "f.igc", line, s);
    ASSERT_EQ(r.crossings.size(), 1U);
    EXPECT_FALSE(r.crossings[0].gnssAltFt.has_value());
    // The log does hold a pressure altitude, but it is not put in the place of the missing GNSS
    // one; the note tells the user to choose it.
    EXPECT_FALSE(r.crossings[0].heightFt.has_value());
    EXPECT_EQ(r.crossings[0].window, Window::None);
    ASSERT_FALSE(r.notes.empty());
    // Read from the end of the list, so a note added after this one would break the test.
    EXPECT_EQ(r.notes.back(), "no GNSS altitude in this log: use --altitude pressure");
}

TEST(Heights, NoPressureAltitudeSaysSo) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    CheckSettings s = toward(0);
    s.altitude = AltitudeSource::Pressure;
    s.baseFt = 1000.0;
    // The reverse case: GNSS altitudes are present, and the 00000 in each pressure field is taken
    // as no reading, not as a height at sea level.
    const FlightReport r = checkFlight(
        igcLog({{kNoon, -100, kEqCentreLon, 1000, 0}, {kNoon + 4, 300, kEqCentreLon, 1000, 0}}), "f.igc", line, s);
    ASSERT_EQ(r.crossings.size(), 1U);
    EXPECT_FALSE(r.crossings[0].heightFt.has_value());
    EXPECT_EQ(r.crossings[0].window, Window::None);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_EQ(r.notes.back(), "no pressure altitude in this log (every one 00000): use --altitude gnss");
}

// A recorder that reset its clock (here at a V fix) and came up on the other side of the line:
// no crossing is made of the two fixes either side of the reset.
TEST(Report, NoCrossingAcrossAClockReset) {
    // The clock steps back an hour from the south side to the north. Taken for midnight, as in the
    // case above where the clock also shows a smaller time, this would be a gap of about 23 hours
    // with a crossing in it.
    std::vector<TrackFix> track{{kNoon, -100, kEqCentreLon}, {kNoon + 2, -100, kEqCentreLon}};
    track.push_back({kNoon - 3600, 100, kEqCentreLon, 1000, 900, 'V'});
    // Over ten minutes of steady fixes after the reset, all on the north side, so none of the
    // later pairs can make a crossing either.
    for (int s = 10; s <= 620; s += 10) {
        track.push_back({kNoon - 3600 + s, 100, kEqCentreLon});
    }
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    const FlightReport r = checkFlight(igcLog(track), "f.igc", line, toward(0));
    ASSERT_EQ(r.error, "");
    // The total includes the V fix and the fixes on both sides of the reset; none is dropped from
    // the count.
    EXPECT_EQ(r.fixes, track.size());
    EXPECT_TRUE(r.crossings.empty());
}

TEST(Report, ClosestApproachOfAFlightThatNeverCrossed) {
    // 0.5' north of the centre at the nearest: 3040 ft.
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    const FlightReport r = checkFlight(
        igcLog({{kNoon, 2000, kEqCentreLon}, {kNoon + 10, 500, kEqCentreLon}, {kNoon + 20, 900, kEqCentreLon}}),
        "f.igc", line, toward(0));
    EXPECT_TRUE(r.crossings.empty());
    ASSERT_TRUE(r.closest.has_value());
    EXPECT_NEAR(r.closest->distanceFt, kHalfMinuteFt, 0.5);
    // The bearing is told from the line to the glider.
    EXPECT_EQ(r.closest->bearingWord, "north");
    // The middle fix is the nearest, at 500 units north; those before and after it are at 2000 and
    // 900.
    EXPECT_EQ(r.closest->time, kNoon + 10);
}

TEST(Report, AStreamAndBytesGiveTheSameReport) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    const std::string log = threeCrossings();
    // The stream overload has to read to the same result as the one given all the bytes at once.
    std::istringstream in(log);
    const FlightReport a = checkFlight(in, "f.igc", line, toward(0));
    const FlightReport b = checkFlight(log, "f.igc", line, toward(0));
    ASSERT_EQ(a.crossings.size(), b.crossings.size());
    for (std::size_t i = 0; i < a.crossings.size(); ++i) {
        EXPECT_EQ(a.crossings[i].centiseconds, b.crossings[i].centiseconds);
    }
    EXPECT_EQ(a.pilot, "Cy Invented");
}

TEST(Report, AnUnreadableLogNamesItself) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    // A log that can't be read gives a report with its error filled in. The name passed beside the
    // bytes is used to say which log it was.
    const FlightReport r = checkFlight(std::string_view(), "empty.igc", line, toward(0));
    EXPECT_EQ(r.error, "Flight log \"empty.igc\": the file is empty; give the recorder's IGC file.");
}

TEST(Times, ReadAndWritten) {
    EXPECT_EQ(readTimeOfDay("14:05:00"), 14 * 3600 + 5 * 60);
    EXPECT_EQ(readTimeOfDay("14:05"), 14 * 3600 + 5 * 60);
    // Each part needs two digits and a colon between, and must be in range, so "14:05:0" and 24
    // hours are refused. The word task is no time here; the settings reader handles it.
    for (const char* bad : {"24:00:00", "14:60:00", "1405", "14:05:0", "", "task", "14-05-00"}) {
        EXPECT_FALSE(readTimeOfDay(bad).has_value()) << bad;
    }
    // 43201.25 seconds is noon and 1.25 s. The next value lies 5 hundredths past a full day, and
    // the text starts again from 00.
    EXPECT_EQ(centisecondText(4320125), "12:00:01.25");
    EXPECT_EQ(centisecondText(8640000 + 5), "00:00:00.05");
}

}  // namespace

namespace {

// The track kept for the picture: the fixes near the line (and the one beyond each stretch
// there), in time order, a gap and a break marked, and at most kMaxTrackPoints of a long log.
TEST(TrackNearTheLine, KeepsTheFixesNearTheLineBoundedAndInOrder) {
    const JudgedLine line = JudgedLine::between(kEq1, kEq2).value();
    // Back and forth across the line for 20,000 fixes, then away to 10 minutes north and back.
    std::vector<TrackFix> fixes;
    int t = kNoon;
    for (int i = 0; i < 20000; ++i, t += 1) {
        // The phase makes a triangle wave of 200 s: the latitude climbs by 20 units a second from
        // -1000 to 1000 and comes back, so these fixes stay within one line-length of the line.
        const int phase = i % 200;
        fixes.push_back({t, (phase < 100 ? phase : 200 - phase) * 20 - 1000, kEqCentreLon});
    }
    // Ten line-lengths north. Braced initialisers are evaluated left to right, so t is advanced
    // before the rest of the fix is built, and it ends up holding the last fix's time.
    fixes.push_back({t += 1, 10 * 1000, kEqCentreLon});  // far away, beyond two line-lengths
    fixes.push_back({t += 1, 10 * 1000, kEqCentreLon});
    fixes.push_back({t += 60, 0 * 1000 + 100, kEqCentreLon});  // back near the line after 60 s
    const FlightReport report = checkFlight(igcLog(fixes), "long.igc", line, {});
    ASSERT_EQ(report.error, "");
    EXPECT_LE(report.track.size(), kMaxTrackPoints);
    // A lower limit as well, so that thinning a long log can't pass by leaving a handful of
    // points.
    EXPECT_GE(report.track.size(), kMaxTrackPoints / 2);
    for (std::size_t i = 1; i < report.track.size(); ++i) {
        // Strictly rising times rule out a point kept twice as well as one out of order.
        ASSERT_LT(report.track[i - 1].time, report.track[i].time);
    }
    ASSERT_GE(report.track.size(), 3U);
    const TrackPoint& last = report.track.back();
    // Thinning must keep the final fix, whatever step it uses.
    EXPECT_EQ(last.time, t);
    EXPECT_TRUE(last.gapBefore);
    // The far fix before the return may be kept as the one beyond the stretch, and then the break
    // is marked on it and not on the last point.
    EXPECT_TRUE(last.breakBefore || report.track[report.track.size() - 2].breakBefore);
    EXPECT_TRUE(last.heightFt.has_value());

    // A flight that never comes near the line keeps nothing.
    const FlightReport far =
        checkFlight(igcLog({{kNoon, 30000, kEqCentreLon}, {kNoon + 2, 30100, kEqCentreLon}}), "far.igc", line, {});
    // 30 minutes north is thirty line-lengths away, so not even a single fix beyond a stretch is
    // kept.
    EXPECT_TRUE(far.track.empty());
}

}  // namespace
