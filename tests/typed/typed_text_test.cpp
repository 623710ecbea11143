// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed/typed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"

namespace vantorel {
namespace {

// One typed text and what it must give: the plain text, or a refusal whose text holds
// `refusalHas`.
struct Row {
    const char* what;
    const char* typed;
    const char* plain;       // nullptr: refused
    // A part of the message is enough, so a row pins only the words that matter to it. It must be
    // set wherever `plain` is nullptr, because check() then searches the message for it; in the
    // other rows it is not read.
    const char* refusalHas;  // for refusals
};

// Shared by the tables of all six readers, which is why the reader comes in as a function pointer:
// latitude, longitude, heading, length, width and height readers must keep this one signature.
void check(Result<std::string> (*reader)(std::string_view), const Row& row) {
    // The loops run many rows through the same assertions, so the trace is what tells which row
    // failed.
    SCOPED_TRACE(std::string(row.what) + ": \"" + row.typed + "\"");
    const Result<std::string> r = reader(row.typed);
    if (row.plain != nullptr) {
        // ASSERT leaves check() alone, not the test that called it, so the remaining rows still
        // run. It also has to come before the value is read, since a refusal holds none; the
        // refusal's message is evaluated only when the assertion fails.
        ASSERT_TRUE(r.ok()) << r.refusal().message;
        EXPECT_EQ(*r, row.plain);
    } else {
        ASSERT_FALSE(r.ok()) << "read as " << *r;
        EXPECT_NE(r.refusal().message.find(row.refusalHas), std::string::npos) << r.refusal().message;
    }
}

// A text without colons can be decimal degrees or compact degrees and minutes. 42.11955 is
// degrees, and 0.11955 × 60 gives 07.173 minutes. 4207.173N is compact: the last two whole digits
// are minutes. That reading needs decimals, more than three whole digits and no degree mark, so
// 4207N, 420.5N and 4207.173°N are taken as degrees and refused as beyond 90. Seconds become
// decimal minutes, 10.4 / 60 = 0.173, and rounding to three decimals may carry: 42:59.9996 becomes
// 43:00.000.
TEST(TypedText, Latitudes) {
    // A closing s is the hard case, as it can mark seconds or mean south. After unmarked minutes,
    // or after seconds whose other marks are symbols, it is south. With a letter mark such as d
    // earlier in the text it is refused, unless a separate hemisphere settles it, as in
    // S42d07m10.4s. A hyphen separates numbers only when it touches both; with a blank on either
    // side the text is refused. A leading minus counts as the hemisphere, so -33-50 needs no S.
    const Row rows[] = {
        // The plain form comes back byte for byte.
        {"plain north", "42:07.173N", "42:07.173N", nullptr},
        {"plain south", "33:50.000S", "33:50.000S", nullptr},
        {"plain zero south keeps its letter", "00:00.000S", "00:00.000S", nullptr},
        {"the pole", "90:00.000N", "90:00.000N", nullptr},
        // Other notations, read as meant.
        {"decimal degrees", "42.11955N", "42:07.173N", nullptr},
        {"decimal degrees, no letter", "42.11955", "42:07.173N", nullptr},
        {"decimal degrees, minus is south", "-33.8333333", "33:50.000S", nullptr},
        {"hemisphere first", "N42:07.173", "42:07.173N", nullptr},
        {"hemisphere first, blank", "S 33:50", "33:50.000S", nullptr},
        {"leading blank as pasted", " 42:07.173N", "42:07.173N", nullptr},
        {"trailing blank", "33:50.000S ", "33:50.000S", nullptr},
        {"lower-case s", "42:07.173s", "42:07.173S", nullptr},
        {"degrees minutes seconds with colons", "42:07:10.4N", "42:07.173N", nullptr},
        {"degrees minutes seconds with blanks", "42 07 10.4 N", "42:07.173N", nullptr},
        {"degrees minutes seconds with marks", "42°07'10.4\"N", "42:07.173N", nullptr},
        {"typographic marks", "42° 07′ 10.4″ N", "42:07.173N", nullptr},
        {"two apostrophes for seconds", "42°07'10.4''N", "42:07.173N", nullptr},
        {"degree sign in place of the colon", "42°07.173N", "42:07.173N", nullptr},
        {"one degree digit", "4:17.173N", "04:17.173N", nullptr},
        {"one minute digit", "42:7.173N", "42:07.173N", nullptr},
        {"whole degrees", "42N", "42:00.000N", nullptr},
        {"decimal comma", "42:07,173N", "42:07.173N", nullptr},
        {"fourth decimal rounds", "42:07.1735N", "42:07.174N", nullptr},
        {"rounding carries into the degree", "42:59.9996N", "43:00.000N", nullptr},
        {"sign and letter agree", "-33:50S", "33:50.000S", nullptr},
        {"plus sign", "+42:07.173", "42:07.173N", nullptr},
        {"bare whole degrees are north", "42", "42:00.000N", nullptr},
        // Degrees and minutes with no separator, as navigation files write them.
        {"compact degrees and minutes", "4207.173N", "42:07.173N", nullptr},
        {"compact, letter first", "S3350.000", "33:50.000S", nullptr},
        {"compact, three degree digits", "04207.173N", "42:07.173N", nullptr},
        {"compact, decimal comma", "4207,173N", "42:07.173N", nullptr},
        // Marks written as letters, hyphens, hemisphere words.
        {"d m s marks", "42d07m10.4sN", "42:07.173N", nullptr},
        {"deg min sec words", "42 deg 07 min 10.4 sec N", "42:07.173N", nullptr},
        {"s with the hemisphere after it", "42d 07m 10.4s S", "42:07.173S", nullptr},
        {"s with the hemisphere before it", "S42d07m10.4s", "42:07.173S", nullptr},
        {"d and m marks", "42d07.173mN", "42:07.173N", nullptr},
        {"s after unmarked minutes is south", "42 07.173 s", "42:07.173S", nullptr},
        {"s after seconds with symbol marks is south, as ever", "42°07'10.4s", "42:07.173S", nullptr},
        {"hyphen between degrees and minutes", "42-07.173N", "42:07.173N", nullptr},
        {"hyphens between all three", "42-07-10.4N", "42:07.173N", nullptr},
        {"hyphen after a minus sign", "-33-50", "33:50.000S", nullptr},
        {"hemisphere word after", "42:07.173 north", "42:07.173N", nullptr},
        {"hemisphere word first, capital", "South 33 50", "33:50.000S", nullptr},
        {"hemisphere word in capitals", "42:07.173NORTH", "42:07.173N", nullptr},
        // Refused, with the reason.
        {"empty", "", nullptr, "the text is empty; type a latitude such as 42:07.173N"},
        {"blank", "   ", nullptr, "the text is empty"},
        {"no digits", "N", nullptr, "no number"},
        {"longitude letter", "42:07.173E", nullptr, "\"E\" is a longitude's hemisphere"},
        {"letters contradict", "N42:07.173S", nullptr, "contradict"},
        {"sign contradicts letter", "-42:07.173N", nullptr, "contradict"},
        {"plus contradicts south", "+42:07.173S", nullptr, "contradict"},
        {"beyond 90", "95:00.000N", nullptr, "beyond 90"},
        {"just beyond the pole", "90:00.001N", nullptr, "beyond 90"},
        {"minutes of 60", "42:75.000N", nullptr, "minutes must be under 60"},
        {"seconds of 60", "42:07:60N", nullptr, "seconds must be under 60"},
        {"decimals before the last number", "42.5:30N", nullptr, "only the last number"},
        {"four numbers", "42 07 10 5", nullptr, "at most degrees, minutes and seconds"},
        {"left-over text", "42:07.173N x", nullptr, "\"x\" is not part of a latitude"},
        {"a pair pasted", "42.1, -76.9", nullptr, "is not part of a latitude"},
        {"mixed separators", "4 2:07.173N", nullptr, "mixes"},
        {"minute mark after degrees", "42'07N", nullptr, "cannot follow the degrees"},
        {"nothing after the colon", "42:N", nullptr, "must follow the colon"},
        {"compact without decimals", "4207N", nullptr, "beyond 90"},
        {"three whole digits are not compact", "420.5N", nullptr, "beyond 90"},
        {"compact minutes of 60", "4260.000N", nullptr, "minutes must be under 60"},
        {"compact with a degree mark", "4207.173°N", nullptr, "beyond 90"},
        {"s after the seconds, no hemisphere", "42d07m10.4s", nullptr, "could mark the seconds or mean south"},
        {"s after the seconds, a word mark on the degrees", "42d07'10.4s", nullptr,
         "could mark the seconds or mean south"},
        {"hyphen with a blank before", "42 -07.173N", nullptr, "is not part of a latitude"},
        {"hyphen with a blank after", "42- 07.173N", nullptr, "is not part of a latitude"},
        {"hyphen after decimals", "42.5-30N", nullptr, "only the last number"},
        {"hyphens mixed with colons", "42-07:10N", nullptr, "mixes"},
        {"minute mark after degrees, as a letter", "42m07N", nullptr, "cannot follow the degrees"},
        {"hemisphere words contradict", "north 42:07.173 south", nullptr, "contradict"},
        {"a longer word", "42:07.173 northern", nullptr, "\"northern\" is not part of a latitude"},
        {"a longitude's word", "42:07.173 east", nullptr, "a longitude's hemisphere"},
        {"exponent", "4.2e1", nullptr, "is not part of a latitude"},
        {"two decimal marks", "42:07.17.3N", nullptr, "second decimal mark"},
        // Degrees with minutes or seconds, marks or the compact form need their hemisphere:
        // only a bare number of decimal degrees is north without one.
        {"minutes without a letter", "42:07.173", nullptr,
         "\"42:07.173\" gives no hemisphere: add N or S, as in 42:07.173N"},
        {"seconds without a letter", "42 07 10.4", nullptr, "gives no hemisphere: add N or S, as in 42:07.173N"},
        {"compact without a letter", "4207.173", nullptr, "gives no hemisphere"},
        {"a degree mark without a letter", "42.11955°", nullptr, "gives no hemisphere"},
        {"sec without a hemisphere", "42d07m10.4sec", nullptr, "gives no hemisphere"},
        // Read through the table of plain characters: a minus sign or a dash is a minus, and
        // right between two numbers a hyphen.
        {"minus sign between the numbers", "42\u221207.173N", "42:07.173N", nullptr},
        {"en dash for a minus", "\u201333.8333333", "33:50.000S", nullptr},
        {"en dashes between the numbers", "42\u201307\u201310.4N", "42:07.173N", nullptr},
        {"figure dash and non-breaking hyphen", "\u201233\u201150", "33:50.000S", nullptr},
        {"en dash beside a blank", "42 \u201307.173N", nullptr, "\"\u201307.173N\" is not part of a latitude"},
        // Refusals quote what was typed, not its plain characters.
        {"a prime after the degrees", "42\u203207N", nullptr, "\"\u2032\" cannot follow the degrees"},
        {"two apostrophes after the degrees", "42''07N", nullptr, "\"''\" cannot follow the degrees"},
        {"left-over text after typographic marks", "42\u00b0\u00a007.173\u2032N \u2033x", nullptr,
         "\"\u2033x\" is not part of a latitude"},
        {"colon after a blank of another width", "42\u00b0\u202f:07N", nullptr, "a colon cannot follow \"\u202f\""},
        // Bytes that are no character are other characters, also when they spell an ASCII
        // character in more bytes than it needs.
        {"an overlong zero is no digit", "0.00000000\xE0\x80\xB0N", nullptr,
         "\"\xE0\x80\xB0N\" is not part of a latitude"},
        {"an overlong colon is no colon",
         "42\xE0\x80\xBA"
         "07.173N",
         nullptr, "is not part of a latitude"},
    };
    for (const Row& row : rows) {
        check(readLatitudeText, row);
    }
}

TEST(TypedText, Longitudes) {
    // The example in a refusal is built from what was typed: 5:30.250 is answered with
    // 005:30.250W. Only a bare number of degrees goes without a letter, and then it is east:
    // 76.9017667 has 0.9017667 × 60 = 54.106 minutes and gives 076:54.106E.
    const Row rows[] = {
        {"plain west", "076:54.106W", "076:54.106W", nullptr},
        {"plain east", "005:30.250E", "005:30.250E", nullptr},
        {"the antimeridian", "180:00.000W", "180:00.000W", nullptr},
        {"two degree digits", "76:54.106W", "076:54.106W", nullptr},
        {"one degree digit", "5:30.25E", "005:30.250E", nullptr},
        {"decimal degrees, minus is west", "-76.9017667", "076:54.106W", nullptr},
        {"hemisphere first, lower case", "w076 54.106", "076:54.106W", nullptr},
        {"seconds", "076°54'06.36\"W", "076:54.106W", nullptr},
        {"decimal degrees, no letter is east", "76.9017667", "076:54.106E", nullptr},
        {"minus with minutes is west", "-76:54.106", "076:54.106W", nullptr},
        {"minutes without a letter", "076:54.106", nullptr,
         "\"076:54.106\" gives no hemisphere: add E or W, as in 076:54.106W"},
        {"M typed for W", "076:54.106M", nullptr, "gives no hemisphere: add E or W, as in 076:54.106W"},
        {"one degree digit without a letter", "5:30.250", nullptr, "as in 005:30.250W"},
        {"compact, three degree digits", "07654.106W", "076:54.106W", nullptr},
        {"compact, two degree digits", "7654.106W", "076:54.106W", nullptr},
        {"hyphen", "076-54.106W", "076:54.106W", nullptr},
        {"d m s marks, s is the seconds", "076d54m06.36s", nullptr, "gives no hemisphere"},
        {"d m s marks and a hemisphere", "076d54m06.36sW", "076:54.106W", nullptr},
        {"hemisphere word in capitals", "076:54.106 WEST", "076:54.106W", nullptr},
        {"hemisphere word first", "east 5:30.25", "005:30.250E", nullptr},
        {"compact beyond 180", "18100.000E", nullptr, "beyond 180"},
        {"a latitude's word", "076:54.106 south", nullptr, "a latitude's hemisphere"},
        {"beyond 180", "181:00.000E", nullptr, "beyond 180"},
        {"just beyond 180", "180:00.001W", nullptr, "beyond 180"},
        {"latitude letter", "076:54.106N", nullptr, "\"N\" is a latitude's hemisphere"},
        {"empty", "", nullptr, "the text is empty; type a longitude such as 076:54.106W"},
        {"too many degree digits", "1000:00.000E", nullptr, "beyond 180"},
        {"minus sign, and a hyphen between the numbers", "\u221276\u201054.106", "076:54.106W", nullptr},
    };
    for (const Row& row : rows) {
        check(readLongitudeText, row);
    }
}

// The number keeps the digits that were typed: 0240 keeps its zero and -60 is not turned into 300.
// Only its surroundings change: blanks, a plus sign, a degree sign and words for true are dropped,
// and a decimal comma becomes a point. A magnetic heading is refused, because dropping its M would
// pass it on as a true one.
TEST(TypedText, Headings) {
    // The last row guards the order of steps. The bytes C2 and B0 form a degree sign in UTF-8 only
    // when they are adjacent, so a blank between them must not be removed before the characters
    // are recognised.
    const Row rows[] = {
        {"plain", "240", "240", nullptr},
        {"negative plain", "-60", "-60", nullptr},
        {"decimals", "240.5", "240.5", nullptr},
        {"leading zero kept", "0240", "0240", nullptr},
        {"true", "240T", "240", nullptr},
        {"degree sign", "240°", "240", nullptr},
        {"degree sign and T", "240°T", "240", nullptr},
        {"word true with blanks", " 240 true ", "240", nullptr},
        {"deg", "240 deg", "240", nullptr},
        {"plus sign", "+240", "240", nullptr},
        {"decimal comma", "240,5", "240.5", nullptr},
        {"magnetic", "240M", nullptr, "headings are true; convert the magnetic heading first"},
        {"magnetic word", "240 mag", nullptr, "headings are true; convert the magnetic heading first"},
        {"magnetic with degree sign", "240°M", nullptr, "convert the magnetic heading first"},
        {"empty", "", nullptr, "the heading is empty"},
        {"not a number", "west", nullptr, "does not begin with a number"},
        {"other text", "240 to the west", nullptr, "\"to the west\" after the number is not part of a heading"},
        {"two numbers", "240 10", nullptr, "is not part of a heading"},
        {"masculine ordinal for the degree sign", "240\u00ba", "240", nullptr},
        {"masculine ordinal and T", "240\u00baT", "240", nullptr},
        {"en dash for a minus", "\u201360", "-60", nullptr},
        {"an overlong zero is no digit", "24\xE0\x80\xB0", nullptr, "after the number is not part of a heading"},
        {"bytes that are no character make no degree sign", "1\xC2 \xB0", nullptr,
         "\"\xC2 \xB0\" after the number is not part of a heading"},
    };
    for (const Row& row : rows) {
        check(readHeadingText, row);
    }
}

// A comma can group digits or mark decimals, and the digits around it decide. 3,300 is refused as
// grouping, since reading it as 3.3 feet would be wrong by a factor of a thousand. 3300,5 and 1,5
// km are decimals, and so is 0,625, because a grouped number does not begin with a lone zero. A
// full stop before three digits stays a decimal point: 1.500 is returned as it is.
TEST(TypedText, Lengths) {
    // Metres take 3.2808 feet each: 457 m is 1499.3256. Nautical miles go through kilometres: 0.54
    // × 1.852 = 1.00008 km, times 3280.8 is 3281.062464. Results are written in full, without
    // rounding or an exponent, from 0.0000032808 up to 3280800000. Letter case matters for a lone
    // m: lower case is metres, a capital M is refused because it could also mean nautical miles,
    // while KM is accepted.
    const Row rows[] = {
        {"plain", "3300", "3300", nullptr},
        {"decimals", "3300.5", "3300.5", nullptr},
        {"a full stop and three digits is a decimal point", "1.500", "1.500", nullptr},
        {"feet", "3300 ft", "3300", nullptr},
        {"feet spelled out", "3300feet", "3300", nullptr},
        {"foot mark", "3300'", "3300", nullptr},
        {"decimal comma", "3300,5", "3300.5", nullptr},
        {"decimal comma below one", "0,625", "0.625", nullptr},
        {"zero is read, the line refuses it", "0", "0", nullptr},
        {"comma grouping", "3,300", nullptr, "uses digit grouping; type 3300"},
        {"blank grouping", "3 300", nullptr, "uses digit grouping; type 3300"},
        {"grouping with decimals", "1,234,567.5", nullptr, "type 1234567.5"},
        {"grouping with a decimal comma", "1.234,5", nullptr, "type 1234.5"},
        // Other units, converted exactly at 3280.8 ft per km, 1.852 km per nautical mile and
        // 5280 ft per statute mile, and given back as the feet they were read as.
        {"metres", "1000m", "3280.8", nullptr},
        {"metres, a fraction", "457 m", "1499.3256", nullptr},
        {"kilometres", "1 km", "3280.8", nullptr},
        {"kilometres, decimal comma", "1,5 km", "4921.2", nullptr},
        {"kilometres spelled out", "0.1 kilometres", "328.08", nullptr},
        {"nautical miles", "2 NM", "12152.0832", nullptr},
        {"nautical miles, a fraction", "0.54 NM", "3281.062464", nullptr},
        {"statute miles", "0.625 mi", "3300", nullptr},
        {"statute miles, whole", "1 mile", "5280", nullptr},
        {"statute mile spelled out", "1 statute mile", "5280", nullptr},
        {"statute miles spelled out", "0.625 statute miles", "3300", nullptr},
        {"a full stop after the unit", "1 mi.", "5280", nullptr},
        {"a full stop after feet", "5280ft.", "5280", nullptr},
        {"kilometres in capitals", "1 KM", "3280.8", nullptr},
        {"lower-case m is metres", "1 m", "3.2808", nullptr},
        {"capital M alone", "1 M", nullptr,
         "\"1 M\": a capital M could mean metres or nautical miles; type 1 m for metres, 1 NM for nautical miles or 1 "
         "mi for statute miles"},
        {"capital M run on", "2.5M", nullptr, "type 2.5 m for metres, 2.5 NM"},
        {"many decimals, no rounding", "0.000001 m", "0.0000032808", nullptr},
        {"large, no exponent", "1000000 km", "3280800000", nullptr},
        {"negative kilometres", "-1 km", nullptr, "is negative"},
        {"grouped metres", "1,000 m", nullptr, "uses digit grouping; type 1000"},
        {"yards", "3300 yd", nullptr, "is not a unit of length"},
        {"negative", "-3300", nullptr, "is negative"},
        {"empty", "", nullptr, "the length is empty; type the length in feet, such as 3300"},
        {"not a number", "abc", nullptr, "does not begin with a number"},
        {"other text", "3300 yards", nullptr, "is not a unit of length"},
        {"two decimal marks", "33.00.0", nullptr, "more than one decimal mark"},
        {"a prime for feet", "3300\u2032", "3300", nullptr},
        {"a right quotation mark for feet", "3300\u2019", "3300", nullptr},
        {"en dash for a minus", "\u20133300", nullptr, "is negative"},
        {"the unit quoted as typed", "3300\u00a0yd\u2032 ", nullptr,
         "\"yd\u2032\" after the number is not a unit of length"},
    };
    for (const Row& row : rows) {
        check(readLengthText, row);
    }
}

// A width is read by a length's rules; its refusals say what a width is.
TEST(TypedText, Widths) {
    // Units convert as for lengths: 30 × 3.2808 = 98.424. The four refusals all check the closing
    // hint about the corridor's total width, so a change to its wording has to be made in each of
    // them.
    const Row rows[] = {
        {"plain", "100", "100", nullptr},
        {"metres", "30 m", "98.424", nullptr},
        {"empty", "", nullptr, "the width is empty; type the corridor's total width in feet, such as 100"},
        {"not a number", "abc", nullptr,
         "\"abc\" does not begin with a number; type the corridor's total width in feet, such as 100"},
        {"negative", "-50", nullptr, "\"-50\" is negative; type the corridor's total width in feet, such as 100"},
        {"yards", "30 yd", nullptr, "is not a unit of length; type the corridor's total width in feet, such as 100"},
    };
    for (const Row& row : rows) {
        check(readWidthText, row);
    }
}

// Unlike a length, a height may be negative: -100 m gives -328.08. A sea-level reference (MSL,
// AMSL or ASL) may follow the number or its unit and is dropped, because it does not change the
// value. AGL is refused even after a valid unit, since feet above the ground cannot be turned into
// feet above sea level without the ground's own height.
TEST(TypedText, Heights) {
    // FL55 begins with letters just as GND does, yet it has to get the message about flight
    // levels. That case must therefore be recognised before the general refusal of a text that
    // does not begin with a number.
    const Row rows[] = {
        {"plain", "1500", "1500", nullptr},
        {"negative", "-200", "-200", nullptr},
        {"decimals", "250.5", "250.5", nullptr},
        {"feet", "1500 ft", "1500", nullptr},
        {"MSL", "1500 MSL", "1500", nullptr},
        {"feet MSL", "1500ft MSL", "1500", nullptr},
        {"feet AMSL", "1500 ft amsl", "1500", nullptr},
        {"ASL", "1500 ASL", "1500", nullptr},
        {"feet ASL", "1500 ft ASL", "1500", nullptr},
        {"metres ASL", "500 m ASL", "1640.4", nullptr},
        {"a full stop after feet", "1500 ft.", "1500", nullptr},
        {"capital M alone", "500 M", nullptr, "a capital M could mean metres or nautical miles; type 500 m for metres"},
        {"capital M and MSL", "500 M MSL", nullptr, "a capital M could mean metres"},
        {"AGL", "1500 AGL", nullptr, "above the ground"},
        {"feet AGL", "1500ft AGL", nullptr, "above the ground"},
        {"flight level", "FL55", nullptr, "flight level"},
        {"flight level with a blank", "FL 055", nullptr, "flight level"},
        {"grouping", "1,500", nullptr, "type 1500"},
        {"metres", "500 m", "1640.4", nullptr},
        {"metres MSL", "500m MSL", "1640.4", nullptr},
        {"metres below sea level", "-100 m", "-328.08", nullptr},
        {"kilometres", "1 km", "3280.8", nullptr},
        {"metres AGL", "500 m AGL", nullptr, "above the ground"},
        {"yards", "500 yd", nullptr, "is not part of a height"},
        {"other text", "1500 high", nullptr, "is not part of a height"},
        {"empty", "", nullptr, "the height is empty"},
        {"ground", "GND", nullptr, "does not begin with a number"},
        {"a prime for feet, MSL", "1500\u2032 MSL", "1500", nullptr},
        {"hyphen for a minus", "\u2010200", "-200", nullptr},
    };
    for (const Row& row : rows) {
        check(readHeightText, row);
    }
}

// A length or height typed in another unit is given back as a plain number of feet that
// reads back as itself, with no trace of binary rounding, and is the exact product.
TEST(TypedText, ConvertedFeetReadBackAsThemselves) {
    const char* const units[] = {"m", "km", "NM", "mi"};
    // These are values whose products show binary rounding easily. 0.3 and 2.7 have no exact
    // binary form, and the last two carry many digits. The exact results stay short: 0.3 km is
    // 984.24 and 2.7 NM is 16405.31232.
    const char* const numbers[] = {"1", "0.3", "2.7", "457", "0.54", "123.456789", "9999.9999"};
    for (const char* unit : units) {
        for (const char* number : numbers) {
            const std::string typed = std::string(number) + " " + unit;
            SCOPED_TRACE(typed);
            const Result<std::string> length = readLengthText(typed);
            ASSERT_TRUE(length.ok()) << length.refusal().message;
            // The converted text carries no unit, so reading it again must take it as feet and
            // leave it alone. A second conversion or a changed digit would show here: 0.3 km gives
            // 984.24, and 984.24 gives 984.24.
            EXPECT_EQ(*readLengthText((*length)), (*length));
            // Heights and lengths have to agree on the conversion, down to the last digit.
            EXPECT_EQ(*readHeightText(typed), (*length));
            // Digits and a full stop alone: this rules out an exponent, a decimal comma and a unit
            // left in the text.
            EXPECT_EQ((*length).find_first_not_of("0123456789."), std::string::npos) << (*length);
            // Never a long run of 9s or 0s from a float product.
            EXPECT_EQ((*length).find("9999999"), std::string::npos) << (*length);
            // Together with the search for 9s, this catches a tail such as 984.2400000000001.
            // Seven characters are long enough to spare true runs: 9999.9999 mi is exactly
            // 52799999.472, with five 9s. A number added to the list must not have a run of seven
            // in its exact product.
            EXPECT_EQ((*length).find("0000001"), std::string::npos) << (*length);
        }
    }
}

// Every plain text that the writers produce comes back unchanged, and every other notation
// gives the same position as the plain text it is turned into.
TEST(TypedText, PlainTextsOfTheWritersComeBackUnchanged) {
    // A step of 0.0137° is 0.822 minutes, so the loop meets many different thousandths of a minute
    // on both sides of the equator. It starts at the south pole but ends just short of 90, at
    // about 89.99; the table of latitudes covers the north pole. Drift in the added steps does no
    // harm, because each text is compared with itself.
    for (double deg = -90.0; deg <= 90.0; deg += 0.0137) {
        // The writer takes radians. Unlike in check(), a failed ASSERT here ends the whole test,
        // before the absent text would be read.
        const auto text = radlattodec(deg * kPi / 180.0, kPi);
        ASSERT_TRUE(text);
        EXPECT_EQ(*readLatitudeText(*text), *text);
        // A blank in front takes the full reading past the plain texts' short cut: the same text.
        EXPECT_EQ(*readLatitudeText(" " + *text), *text);
    }
    // The same round trip for longitudes, in steps of 0.0291° or 1.746 minutes, from 180 west to
    // just short of 180 east.
    for (double deg = -180.0; deg <= 180.0; deg += 0.0291) {
        const auto text = radlontodec(deg * kPi / 180.0, kPi);
        ASSERT_TRUE(text);
        EXPECT_EQ(*readLongitudeText(*text), *text);
        EXPECT_EQ(*readLongitudeText(" " + *text), *text);
    }
    // Each number has something that a trip through a double would lose: the leading zero of 0240,
    // the closing zeros of 1.500, or the 22 digits of the last one, more than a double can hold.
    // The readers have to pass on the text itself.
    for (const char* number : {"0", "3300", "3300.5", "0240", "0.625", "1.500", "90000000000000000000.25"}) {
        EXPECT_EQ(*readLengthText(number), number);
        EXPECT_EQ(*readLengthText(std::string(" ") + number), number);
        // Headings take a minus sign where lengths refuse it. It stays even before zero: -0 comes
        // back as -0.
        EXPECT_EQ(*readHeadingText(std::string("-") + number), std::string("-") + number);
        EXPECT_EQ(*readHeadingText(std::string(" -") + number), std::string("-") + number);
        // The height is compared with its own reading without the blank, not with the number
        // typed. This line therefore settles only that a leading blank changes nothing, and not
        // how a height writes 0240 or 1.500.
        EXPECT_EQ(*readHeightText(std::string(" ") + number), *readHeightText(number));
    }
}

}  // namespace
}  // namespace vantorel
