// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/coord_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "geodesy/constants.h"

namespace vantorel {
namespace {

// Checks the conversions between coordinate texts and radians in both directions, down to the
// exact double or the exact text. Readers take their numbers from fixed places in the text, and
// the tables state what those places hold even where the text looks like something else. Writers
// are tested on rounding, carries, hemisphere letters and angles too wide for the field. The last
// tests send random and stepped values through writer and reader together. Pi is spelled out again
// here so that the expected values do not lean on the constant under test.
constexpr double kPiLiteral = 3.14159265358979;

enum class Axis { Lat, Lon };

double readText(Axis axis, const std::string& text) {
    return axis == Axis::Lat ? datlattorad(text, kPi) : datlontorad(text, kPi);
}

// The reader's result for given slices, in the reader's own order of operations.
double fromSlices(double degrees, double minutes, double sign) {
    // Results are compared for exact equality, so the order matters: a rearranged but equal
    // formula can differ in the last bit. For 42:07.173N this is (42 + 7.173 / 60) times 1, times
    // pi, divided by 180.
    return (((degrees + minutes / 60.0) * sign) * kPiLiteral) / 180.0;
}

TEST(CoordText, PiIsTheFifteenDigitLiteralNotTheLibraryConstant) {
    EXPECT_EQ(kPi, 3.14159265358979);
    // The two literals differ by about 3e-15, several steps of a double near pi, so they are
    // distinct values and swapping them would change results.
    EXPECT_NE(kPi, 3.141592653589793);
}

// The degrees, minutes and sign are what the reader should take from its slices, which is not
// always what a person would read in the text.
struct ReadCase {
    const char* what;
    Axis axis;
    std::string text;
    double degrees;
    double minutes;
    double sign;
};

TEST(CoordText, ReadersTakeTheFormByPosition) {
    // A latitude gives two characters to the degrees, skips one and gives the next six to the
    // minutes. So "4:17.173N" reads as 4 degrees and 7.173 minutes, the 1 being skipped, and a
    // leading blank leaves ":07.17" as the minutes, which reads as 0. A longitude gives three to
    // the degrees, so "76:54.106W" loses its 5 and keeps 4.106. The sign depends on the very last
    // character being a capital S or W.
    const ReadCase cases[] = {
        {"sample endpoint latitude", Axis::Lat, "42:07.173N", 42, 7.173, 1},
        {"sample endpoint longitude", Axis::Lon, "076:54.106W", 76, 54.106, -1},
        {"sample centre latitude", Axis::Lat, "42:07.037N", 42, 7.037, 1},
        {"sample centre longitude", Axis::Lon, "076:54.423W", 76, 54.423, -1},
        {"south", Axis::Lat, "33:51.407S", 33, 51.407, -1},
        {"east", Axis::Lon, "005:30.250E", 5, 30.25, 1},
        {"lower-case s is north", Axis::Lat, "42:07.173s", 42, 7.173, 1},
        {"S then a blank is north", Axis::Lat, "42:07.173S ", 42, 7.173, 1},
        {"lower-case w is east", Axis::Lon, "076:54.106w", 76, 54.106, 1},
        {"third character skipped", Axis::Lat, "4:17.173N", 4, 7.173, 1},
        {"two degree digits", Axis::Lat, "04:07.173N", 4, 7.173, 1},
        {"one degree digit", Axis::Lat, "4:07.173N", 4, 7.173, 1},
        {"leading blank shifts every slice", Axis::Lat, " 42:07.173N", 4, 0, 1},
        {"two-digit longitude degrees", Axis::Lon, "76:54.106W", 76, 4.106, -1},
        {"minutes beyond 60", Axis::Lat, "42:75.000N", 42, 75, 1},
        {"degrees beyond 90", Axis::Lat, "95:00.000N", 95, 0, 1},
        {"no minutes south", Axis::Lat, "42S", 42, 0, -1},
        {"no minutes north", Axis::Lat, "42N", 42, 0, 1},
        {"signed minutes", Axis::Lat, "42:-7.173N", 42, -7.173, 1},
        {"fourth decimal outside the slice", Axis::Lat, "42:07.1735N", 42, 7.173, 1},
        {"degree sign counts as one character", Axis::Lat, "42\u00B007.173N", 42, 7.173, 1},
        {"degree sign in a longitude", Axis::Lon, "076\u00B054.106W", 76, 54.106, -1},
        {"no digits at all", Axis::Lat, "N", 0, 0, 1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison has no tolerance, which is why fromSlices repeats the reader's steps.
        EXPECT_EQ(readText(c.axis, c.text), fromSlices(c.degrees, c.minutes, c.sign));
    }
}

TEST(CoordText, EmptyTextReadsAsMinusThousand) {
    // The value is in radians and far outside any real angle, so it can be told from a position;
    // the writers give no text for it.
    EXPECT_EQ(datlattorad("", kPi), -1000.0);
    EXPECT_EQ(datlontorad("", kPi), -1000.0);
}

TEST(CoordText, SampleTextsReadAndWriteBack) {
    struct Case {
        Axis axis;
        const char* text;
        const char* wholeSecond;
    };
    // The whole-second text rounds the decimal minutes: .106 of a minute is 6.36 s and gives 06,
    // and .423 is 25.38 s and gives 25.
    const Case cases[] = {
        {Axis::Lat, "42:07.173N", "N420710"},
        {Axis::Lon, "076:54.106W", "W0765406"},
        {Axis::Lat, "42:07.037N", "N420702"},
        {Axis::Lon, "076:54.423W", "W0765425"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double rad = readText(c.axis, c.text);
        const auto dec = c.axis == Axis::Lat ? radlattodec(rad, kPi) : radlontodec(rad, kPi);
        const auto sec = c.axis == Axis::Lat ? radlattosec(rad, kPi) : radlontosec(rad, kPi);
        EXPECT_EQ(dec.value_or("(none)"), c.text);
        EXPECT_EQ(sec.value_or("(none)"), c.wholeSecond);
    }
}

// The sizes are given without a sign and the hemisphere as a flag, so that one sum serves both
// sides.
struct WriteCase {
    const char* what;
    Axis axis;
    double degrees;
    double minutes;
    double seconds;
    bool negative;
    const char* decimalMinute;
    const char* wholeSecond;
};

double fromDms(const WriteCase& c) {
    const double deg = c.degrees + c.minutes / 60.0 + c.seconds / 3600.0;
    // The sign is applied after the parts are added; negating the degrees alone would pull the
    // minutes the wrong way.
    return (c.negative ? -deg : deg) * kPi / 180.0;
}

TEST(CoordText, WritersCarryAndRound) {
    // 59.96 s is 0.99933 of a minute and rounds to .999, while 59.98 s is 0.99967 and rounds to
    // 1.000, which must carry into the minutes and never appear as 07.1000. The two forms round on
    // their own: 42:59:59.6 stays 42:59.993N but becomes N430000. Halves go away from zero, so
    // 3.75 s, exactly 0.0625 of a minute, gives .063.
    const WriteCase cases[] = {
        {"just below the minute carry", Axis::Lat, 42, 7, 59.96, false, "42:07.999N", "N420800"},
        {"minute carry", Axis::Lat, 42, 7, 59.98, false, "42:08.000N", "N420800"},
        {"minute and degree carry", Axis::Lat, 42, 59, 59.99, false, "43:00.000N", "N430000"},
        {"carry to 180 west", Axis::Lon, 179, 59, 59.99, true, "180:00.000W", "W1800000"},
        {"exact sixteenth goes away from zero", Axis::Lat, 42, 7, 3.75, false, "42:07.063N", "N420704"},
        {"half a second goes away from zero", Axis::Lat, 42, 7, 6.5, false, "42:07.108N", "N420707"},
        {"east with padding", Axis::Lon, 5, 30, 15, false, "005:30.250E", "E0053015"},
        {"south", Axis::Lat, 33, 51, 24.4, true, "33:51.407S", "S335124"},
        {"seconds round up into the next degree", Axis::Lat, 42, 59, 59.6, false, "42:59.993N", "N430000"},
        {"three-digit longitude", Axis::Lon, 151, 12, 0, false, "151:12.000E", "E1511200"},
        {"widest latitude", Axis::Lat, 99, 59, 24, false, "99:59.400N", "N995924"},
        {"widest longitude", Axis::Lon, 999, 59, 24, true, "999:59.400W", "W9995924"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double rad = fromDms(c);
        const auto dec = c.axis == Axis::Lat ? radlattodec(rad, kPi) : radlontodec(rad, kPi);
        const auto sec = c.axis == Axis::Lat ? radlattosec(rad, kPi) : radlontosec(rad, kPi);
        EXPECT_EQ(dec.value_or("(none)"), c.decimalMinute);
        EXPECT_EQ(sec.value_or("(none)"), c.wholeSecond);
    }
}

TEST(CoordText, HemisphereFollowsTheSignAlone) {
    struct Case {
        const char* what;
        double rad;
        const char* lat;
        const char* lon;
        const char* latSec;
        const char* lonSec;
    };
    // Negative zero compares equal to zero, so it gets N and E. The tiny negative angle shows that
    // the letter is chosen from the angle before rounding, although its digits come out as zeros.
    const Case cases[] = {
        {"zero is north and east", 0.0, "00:00.000N", "000:00.000E", "N000000", "E0000000"},
        {"negative zero is north and east", -0.0, "00:00.000N", "000:00.000E", "N000000", "E0000000"},
        {"a billionth below zero is south and west", -1e-9, "00:00.000S", "000:00.000W", "S000000", "W0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(radlattodec(c.rad, kPi).value_or("(none)"), c.lat);
        EXPECT_EQ(radlontodec(c.rad, kPi).value_or("(none)"), c.lon);
        EXPECT_EQ(radlattosec(c.rad, kPi).value_or("(none)"), c.latSec);
        EXPECT_EQ(radlontosec(c.rad, kPi).value_or("(none)"), c.lonSec);
    }
}

TEST(CoordText, DegreesTooWideForTheFieldGiveNoText) {
    const double degree = kPi / 180.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The third value is below 100 degrees but rounds up to it, so the width has to be judged
    // after the carry. NaN, the infinities and 1e300 must be caught before they are turned into
    // digits.
    const double notLatitudes[] = {
        100 * degree, -100 * degree, (99 + 59.0 / 60 + 59.99 / 3600) * degree, -1000.0, nan, inf, -inf, 1e300};
    for (double rad : notLatitudes) {
        SCOPED_TRACE(rad);
        EXPECT_FALSE(radlattodec(rad, kPi).has_value());
        EXPECT_FALSE(radlattosec(rad, kPi).has_value());
    }
    // The limit is the three-digit field and not 180 degrees, so the refusals start at 1000.
    const double notLongitudes[] = {1000 * degree, -1000.0, (999 + 59.0 / 60 + 59.99 / 3600) * degree, nan, inf};
    for (double rad : notLongitudes) {
        SCOPED_TRACE(rad);
        EXPECT_FALSE(radlontodec(rad, kPi).has_value());
        EXPECT_FALSE(radlontosec(rad, kPi).has_value());
    }
    // A latitude field cannot hold 100 degrees, a longitude field can.
    EXPECT_EQ(radlontodec(100 * degree, kPi).value_or("(none)"), "100:00.000E");
}

// Every decimal-minute text a writer produces reads back to a value that writes the same
// text again. The one text that does not come back is an all-zero south or west text
// (written for a tiny negative angle): it reads as zero, and zero is north and east.
TEST(CoordText, WrittenTextsRoundTrip) {
    // The fixed seed makes a failure repeatable. The ranges stop at 99.99 and 999.99 degrees,
    // which is 59.4 minutes past the last whole degree, so rounding cannot carry into a wider
    // field.
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> latDeg(-99.99, 99.99);
    std::uniform_real_distribution<double> lonDeg(-999.99, 999.99);
    for (int i = 0; i < 200000; ++i) {
        const double lat = latDeg(rng) * kPi / 180.0;
        const double lon = lonDeg(rng) * kPi / 180.0;
        // A missing text throws here and fails the test, as every angle in these ranges has to
        // have one.
        const std::string latText = radlattodec(lat, kPi).value();
        const std::string lonText = radlontodec(lon, kPi).value();
        // Text is compared with text, since the first writing rounds the angle and the radians
        // themselves need not come back the same.
        ASSERT_EQ(radlattodec(datlattorad(latText, kPi), kPi).value_or("(none)"), latText) << lat;
        ASSERT_EQ(radlontodec(datlontorad(lonText, kPi), kPi).value_or("(none)"), lonText) << lon;
    }
}

// Every text of the form, built digit by digit, is read and written back unchanged.
TEST(CoordText, EveryWellFormedTextRoundTrips) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> deg(0, 999);
    std::uniform_int_distribution<int> min(0, 59);
    std::uniform_int_distribution<int> thou(0, 999);
    std::uniform_int_distribution<int> hemi(0, 1);
    char buf[32];
    for (int i = 0; i < 200000; ++i) {
        const int d = deg(rng);
        const int m = min(rng);
        // The latitude uses only the last two digits of d, so with d = 300 it can be all zero
        // while the longitude is not. That is why there are two separate flags.
        const int t = thou(rng);
        // An all-zero text is north and east whatever its letter, so it gets that letter.
        const bool latZero = d % 100 == 0 && m == 0 && t == 0;
        const bool lonZero = d == 0 && m == 0 && t == 0;
        std::snprintf(buf, sizeof buf, "%02d:%02d.%03d%c", d % 100, m, t, hemi(rng) && !latZero ? 'S' : 'N');
        // The buffer is used for both texts, so the latitude has to be checked before the
        // longitude overwrites it.
        ASSERT_EQ(radlattodec(datlattorad(buf, kPi), kPi).value_or("(none)"), buf);
        std::snprintf(buf, sizeof buf, "%03d:%02d.%03d%c", d, m, t, hemi(rng) && !lonZero ? 'W' : 'E');
        ASSERT_EQ(radlontodec(datlontorad(buf, kPi), kPi).value_or("(none)"), buf);
    }
}

// Every whole-second text the writers produce reads back to its letter and seconds.
TEST(WholeSecondText, ReadsBackWhatTheWritersWrite) {
    // The step is prime and shares no factor with 60, so the values pass through all the different
    // seconds and minutes instead of repeating a few. Negative values come first and cover the
    // south.
    for (std::int64_t seconds = -90 * 3600; seconds <= 90 * 3600; seconds += 997) {
        // The way through radians leaves a tiny error, which the writer's rounding to the nearest
        // second takes out again.
        const auto text = radlattosec(static_cast<double>(seconds) / 3600.0 * kPi / 180.0, kPi);
        ASSERT_TRUE(text);
        const auto read = readWholeSecondLat(*text);
        ASSERT_TRUE(read) << *text;
        // The reader gives the size and the sign apart, so they are put together before the
        // comparison.
        EXPECT_EQ(read->negative ? -read->seconds : read->seconds, seconds) << *text;
    }
    // The longitudes run the full 180 degrees to both sides in the same way, with another prime
    // step.
    for (std::int64_t seconds = -180 * 3600; seconds <= 180 * 3600; seconds += 1999) {
        const auto text = radlontosec(static_cast<double>(seconds) / 3600.0 * kPi / 180.0, kPi);
        ASSERT_TRUE(text);
        const auto read = readWholeSecondLon(*text);
        ASSERT_TRUE(read) << *text;
        EXPECT_EQ(read->negative ? -read->seconds : read->seconds, seconds) << *text;
    }
    // The letter is kept where the seconds cannot carry it.
    EXPECT_TRUE(readWholeSecondLat("S000000")->negative);
    EXPECT_FALSE(readWholeSecondLon("E0000000")->negative);
}

}  // namespace
}  // namespace vantorel
