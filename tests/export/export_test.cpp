// SPDX-License-Identifier: GPL-3.0-or-later
// The export's builders, with the standard library only: this test links no Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/digits.h"
#include "export/airspace_file.h"
#include "export/contest_file.h"
#include "export/format_builders.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "export/number_text.h"
#include "export/text_positions.h"
#include "tests/support/sample_line.h"
#include "tests/support/xorshift.h"

namespace vantorel {
namespace {

// The locales a file's numbers must not depend on: the plain C locale, a decimal comma, and a
// decimal mark of two bytes (U+066B in Pashto).
constexpr const char* kLocales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};

// Sets the C library's locale (as the window's Qt does at start-up) for as long as it lives.
// A locale that is not installed leaves it as it was.
class UnderLocale {
   public:
    // Queries the locale in the initializer list, before the body changes it. The name is copied
    // into a string because the C library may overwrite its own buffer at the next setlocale call.
    explicit UnderLocale(const char* name) : previousC_(std::setlocale(LC_ALL, nullptr)) {
        // setlocale returns null when the name is unknown and then changes nothing, so the tests
        // inside still run, under the locale that was set before.
        installed_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // A copy would restore the same locale a second time when it dies, perhaps in the middle of
    // another object's scope.
    UnderLocale(const UnderLocale&) = delete;
    UnderLocale& operator=(const UnderLocale&) = delete;
    // Restoring by destructor also covers an ASSERT that leaves the test early. Objects of this
    // class must nest, since each puts back what it found.
    ~UnderLocale() { std::setlocale(LC_ALL, previousC_.c_str()); }
    [[nodiscard]] bool installed() const { return installed_; }

   private:
    std::string previousC_;
    bool installed_ = false;
};

// A solved line: the inputs and the calculated outputs all hold text. Each call returns a fresh
// copy, which a test may then damage in one field.
LineTexts sampleFields() { return test_support::sampleLineTexts(); }

// The fields right after start-up: only the inputs hold text.
LineTexts startUpFields() { return test_support::sampleInputTexts(); }

// Joins lines as the text formats hold them. The last line gets its CR LF as well, so an expected
// file without a final line end would not match.
std::string crlf(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The lines of a file whose every line ends in CR LF, without their ends.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each round takes one line: for "A\r\n" start is 0 and end is 2, the line is one character
    // long, and start moves to 3, the size, which ends the loop.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns one. The break below then keeps npos out of the arithmetic.
        EXPECT_NE(end, std::string::npos) << "a last line without its end";
        if (end == std::string::npos) {
            break;
        }
        // Testing end > start first keeps the look at the byte before the LF from reaching back
        // into the previous line, or before the start of the text.
        EXPECT_TRUE(end > start && bytes[end - 1] == '\r');
        lines.push_back(bytes.substr(start, end - start - 1));
        start = end + 1;
    }
    return lines;
}

// The lines from the first that equals `first` on; none when no line does.
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& first) {
    const auto at = std::find(lines.begin(), lines.end(), first);
    // The braces choose the vector's constructor from two iterators. When find reaches the end
    // both are equal and the result is empty, so a comparison with expected lines fails instead of
    // crashing.
    return {at, lines.end()};
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The options of a line with no name of its own written as a corridor of that width.
ExportOptions corridor(double widthFt) { return ExportOptions{std::string(kDefaultLineName), widthFt}; }

// The bytes a builder wrote, or its refusal, for a failure's output.
std::string shown(const Result<std::string>& file) { return file ? *file : "refused: " + file.refusal().message; }

// Pins the whole keyword file at once: the order of the lines, the spacing of the comments, the CR
// LF ends and the final "End".
TEST(AirspaceFile, SampleLineAfterCalculate) {
    const Result<std::string> file = buildAirspaceFile(sampleFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.refusal().message;
    // The width is 3300 / 5280 = 0.625 miles. The points are whole seconds rounded towards the
    // line's inside: latitude 07.173 is 10.38 seconds past 07 and becomes 10, longitude 54.106 is
    // 6.36 seconds and becomes 07, while at the other end 54.12 becomes 55 and 44.4 becomes 44.
    EXPECT_EQ(*file, crlf({
                         "INCLUDE = YES",
                         "TYPE=CTA/CTR",
                         "#",
                         "TITLE=VANTOREL",
                         "#     IS CENTERED ON 42:07.037N 076:54.423W",
                         "#     Endpoint 1 is 42:07.173N 076:54.106W",
                         "#     Endpoint 2 is 42:06.902N 076:54.740W",
                         "#     IS 0.625 MILES WIDE",
                         "#     AND HAS AN END TO END BEARING OF 240 DEGREES TRUE",
                         "#     THE APPROXIMATE ENDPOINTS ARE BELOW",
                         "#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS",
                         "#",
                         "BASE=1500",
                         "TOPS=3000",
                         "POINT=N420710 W0765407",
                         "POINT=N420655 W0765444",
                         "End",
                     }));
}

// The keyword file is built even before the line is solved, unlike the other text formats, which
// refuse such fields (see BadInputsAreNamed).
TEST(AirspaceFile, EmptyOutputsRightAfterStartUp) {
    const Result<std::string> file = buildAirspaceFile(startUpFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok());
    const std::vector<std::string> lines = linesOf(*file);
    ASSERT_EQ(lines.size(), 17);
    // The two blanks at the end are the one after ON and the one between latitude and longitude,
    // both written although the two texts are empty.
    EXPECT_EQ(lines[4], "#     IS CENTERED ON  ");
    EXPECT_EQ(lines[6], "#     Endpoint 2 is  ");
    // The width needs only the typed length, an input, so it is there before any calculation.
    EXPECT_EQ(lines[7], "#     IS 0.625 MILES WIDE");
    // Here a single blank is left, the separator between the two empty point texts.
    EXPECT_EQ(lines[14], "POINT= ");
    EXPECT_EQ(lines[15], "POINT= ");
}

TEST(AirspaceFile, NumberTextsHaveAFullStopInEveryLocale) {
    // Each row gives a typed length and two heights with the three lines they must produce. The
    // miles are the length divided by 5280 at fifteen significant digits: 1000 gives
    // 0.189393939393939, and "5280,5" read as 5280.5 gives 1.0000946969697.
    const struct {
        const char* what;
        std::string length;
        double base;
        // The maximum is held in whole feet in 16 bits while the minimum is a double, so only BASE
        // can show a fraction. 32767 in the last row is the largest value the type holds.
        std::int16_t tops;
        const char* milesLine;
        const char* baseLine;
        const char* topsLine;
    } cases[] = {
        {"fractional base", "3300", 250.5, 3000, "#     IS 0.625 MILES WIDE", "BASE=250.5", "TOPS=3000"},
        {"base below one", "3300", 0.4, 2, "#     IS 0.625 MILES WIDE", "BASE=0.4", "TOPS=2"},
        {"negative heights", "3300", -200, -100, "#     IS 0.625 MILES WIDE", "BASE=-200", "TOPS=-100"},
        {"fifteen significant digits", "1000", 1500, 3000, "#     IS 0.189393939393939 MILES WIDE", "BASE=1500",
         "TOPS=3000"},
        {"blanks around the length", " 3300 ", 1500, 3000, "#     IS 0.625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"metres converted with decimals", "3300", 1640.4, 3281, "#     IS 0.625 MILES WIDE", "BASE=1640.4",
         "TOPS=3281"},
        // A full stop is a decimal point in every locale, as Calculate reads it: the miles
        // state the length the line was laid out with (3.3 ft), not a grouped 3300.
        {"full stop in the length", "3.300", 1500, 3000, "#     IS 0.000625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"length with a unit", "3300 ft", 1500, 3000, "#     IS 0.625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"decimal comma in the length", "5280,5", 1500, 3000, "#     IS 1.0000946969697 MILES WIDE", "BASE=1500",
         "TOPS=3000"},
        {"large heights have no grouping", "3300", 12345.5, 32767, "#     IS 0.625 MILES WIDE", "BASE=12345.5",
         "TOPS=32767"},
    };
    // The C library's own number functions follow the locale; a builder that wrote with them would
    // give 0,625 under the German one.
    for (const char* locale : kLocales) {
        // Lives for one round of the loop, so the former locale is back before the next one is
        // set.
        const UnderLocale under(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.what);
            // A new copy for each row keeps one row's length from reaching the next.
            LineTexts f = sampleFields();
            f.Lwidth = c.length;
            const Result<std::string> file = buildAirspaceFile(f, Heights{c.base, c.tops});
            ASSERT_TRUE(file.ok()) << file.refusal().message;
            const std::vector<std::string> lines = linesOf(*file);
            // Positions count from 0 in the 17-line layout that SampleLineAfterCalculate pins: the
            // miles are at 7, BASE at 12 and TOPS at 13. A line added to the file moves them all.
            EXPECT_EQ(lines[7], c.milesLine);
            EXPECT_EQ(lines[12], c.baseLine);
            EXPECT_EQ(lines[13], c.topsLine);
        }
        // A machine without the locale passes but says so, because its rows then ran under the
        // locale already set and showed nothing about a decimal comma.
        if (std::string(locale) != "C" && !under.installed()) {
            std::cout << "The C library has no " << locale << " locale here.\n";
        }
    }
}

// Pins the number form that the text formats share: at most fifteen significant digits, no
// trailing zeros, no minus on zero, and an exponent only for very large or very small values.
TEST(AirspaceFile, NumberText) {
    // Rows next to a limit matter most. 0.1 + 0.2 loses its last binary digits and reads 0.3. 1e15
    // takes an exponent, yet 999999999999999.9 lies below it and stays plain although rounding
    // lifts it to the same number. On the small side 1e-15 is still plain and 1e-16 is not.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.625, "0.625"},
        {1500, "1500"},
        {3300, "3300"},
        {100000, "100000"},
        {-200, "-200"},
        {-0.5, "-0.5"},
        {1000.0 / 5280.0, "0.189393939393939"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.6, "123456789012346"},
        {0.00001, "0.00001"},
        {99999999999999.99, "100000000000000"},
        {999999999999999.9, "1000000000000000"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e15, "1e+15"},
        {-2.5e-16, "-2.5e-16"},
        {1e-16, "1e-16"},
        {9007199254740993.0, "9.00719925474099e+15"},
        {1e300, "1e+300"},
        {4.9406564584124654e-324, "4.94065645841247e-324"},
        {1e-15, "0.000000000000001"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const char* locale : kLocales) {
        const UnderLocale under(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.text);
            // Compares text with text, so a comma, a grouping mark or a sign on zero fails the row
            // even if the number reads the same.
            EXPECT_EQ(numberText(c.value), c.text);
        }
    }
}

// One bad field at a time goes into an otherwise good line. The refusal must begin with that
// field's label, so the user can find it among many.
TEST(AirspaceFile, FieldsTheFileCannotHoldAreRefused) {
    const struct {
        const char* what;
        // A pointer to a member lets the table name the field to damage; f.*c.field below reaches
        // it in the copy.
        std::string LineTexts::*field;
        std::string text;
        // Only the beginning is compared, so a row can stop before advice that is not its concern.
        // The row of 400 nines, a number beyond the range of a double, checks just the label and
        // the first digits.
        const char* messageStart;
    } cases[] = {
        {"length in yards", &LineTexts::Lwidth, "1000 yd",
         "Line length: \"1000 yd\": \"yd\" after the number is not a unit"},
        {"grouped length", &LineTexts::Lwidth, "3,300", "Line length: \"3,300\" uses digit grouping; type 3300"},
        {"empty length", &LineTexts::Lwidth, "", "Line length: the length is empty"},
        {"length that is not finite", &LineTexts::Lwidth, "inf", "Line length: \"inf\" does not begin with a number"},
        {"length too large", &LineTexts::Lwidth, std::string(400, '9'), "Line length: \"999"},
        {"character beyond 8 bits", &LineTexts::Elat1, "42:07.173N\u20AC",
         "Endpoint 1 latitude: the character \"\u20AC\" (U+20AC) cannot be written to the airspace file, which "
         "holds 8-bit (ISO 8859-1) text only."},
        {"a character beyond 16 bits is named whole", &LineTexts::Elon1, "076:54.106W\U0001F600",
         "Endpoint 1 longitude: the character \"\U0001F600\" (U+1F600) cannot be written"},
        {"bytes that are no UTF-8", &LineTexts::Elon2, "076:54.740W\xFF",
         "Endpoint 2 longitude: the character \"\uFFFD\" (U+FFFD) cannot be written"},
        {"line break inside a field", &LineTexts::FTdir, "240\n", "Heading: the character U+000A cannot be written"},
        {"a mark of direction shows nothing", &LineTexts::NSlat1, "N420710\u200E",
         "Nearest second endpoint 1 latitude: the character U+200E cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineTexts f = sampleFields();
        f.*c.field = c.text;
        const Result<void> checked = checkFields(f);
        // The refusal may be read only from a failed result, so the test stops here if the check
        // passed.
        ASSERT_FALSE(checked.ok());
        // rfind with position 0 can match at the very start only, which makes this a test for a
        // prefix; the message is printed when it fails.
        EXPECT_EQ(checked.refusal().message.rfind(c.messageStart, 0), 0U) << checked.refusal().message;
        // The builder has to refuse the same fields itself, since a caller may reach it without
        // calling checkFields first.
        EXPECT_FALSE(buildAirspaceFile(f, Heights{1500, 3000}).ok());
    }
}

// U+00B0 takes two bytes in the UTF-8 field, C2 B0, and one in the file, B0. Characters up to
// U+00FF fit this way; the euro sign in the test above does not.
TEST(AirspaceFile, LatinOneCharactersAreWrittenAsOneByte) {
    LineTexts f = sampleFields();
    f.Elat1 = "42\u00B007.173N";
    const Result<std::string> file = buildAirspaceFile(f, Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.refusal().message;
    // The expected text is split after \xB0 because a hex escape takes in every hex digit that
    // follows, and the 0 and 7 of the minutes would become part of it.
    EXPECT_EQ(linesOf(*file)[5],
              "#     Endpoint 1 is 42\xB0"
              "07.173N 076:54.106W");
}

// A prompt's answer: refused (with a message), no height (asked again), or the height.
enum class Answer { Height, None, Refused };

// Looks at the outer result first, since the optional inside exists only when the reading
// succeeded. As a template it serves both prompts, whose heights are a double and a 16-bit
// integer.
template <typename T>
Answer kindOf(const Result<std::optional<T>>& r) {
    return !r ? Answer::Refused : (r->has_value() ? Answer::Height : Answer::None);
}

// The minimum keeps its fraction. An empty or blank answer and zero in any unit count as no
// height, while 0.4 is a height because nothing is rounded to whole feet here.
TEST(Heights, MinimumIsAHeightInFeetMsl) {
    const struct {
        const char* answer;
        Answer kind;
        // Read only when kind is Height; the other rows hold 0 to fill the place.
        double feet;
    } cases[] = {
        {"1500", Answer::Height, 1500},
        {"250.5", Answer::Height, 250.5},
        {"0.4", Answer::Height, 0.4},
        {"1500 ft MSL", Answer::Height, 1500},
        // Refused and asked again, never written as another number.
        {"1,500", Answer::Refused, 0},
        {"1500 AGL", Answer::Refused, 0},
        {"FL55", Answer::Refused, 0},
        {"500 yd", Answer::Refused, 0},
        {"500 m", Answer::Height, 1640.4},
        {"abc", Answer::Refused, 0},
        {"-200", Answer::Height, -200},
        {"1500 ft", Answer::Height, 1500},
        {"", Answer::None, 0},
        {"0", Answer::None, 0},
        {"0 ft", Answer::None, 0},
        {"  ", Answer::None, 0},
        {"\u00A0\u2009", Answer::None, 0},
    };
    // The row of 500 m expects exactly 1640.4: 500 / 0.3048 is 1640.42 feet, and the conversion
    // keeps one decimal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const Result<std::optional<double>> a = readMinimumHeight(c.answer);
        EXPECT_EQ(kindOf(a), c.kind);
        if (c.kind == Answer::Height) {
            // The first star opens the result and the second the optional inside it.
            EXPECT_EQ(**a, c.feet);
        }
    }
    // Stands apart from the table, whose rows hold plain literals. The refusal must quote all 400
    // digits uncut and say that the number is too large, not that it is no number.
    const Result<std::optional<double>> huge = readMinimumHeight(std::string(400, '9'));
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.refusal().message,
              "Minimum finish height: \"" + std::string(400, '9') + "\" is too large a number.");
    // A height above ground gets its own explanation, since dropping the unit and keeping 1500
    // would state a different height.
    EXPECT_EQ(readMinimumHeight("1500 AGL").refusal().message,
              "Minimum finish height: \"1500 AGL\" is a height above the ground; the file takes feet above mean sea "
              "level: type the height in feet above mean sea level, such as 1500.");
}

TEST(Heights, MaximumRoundsHalvesToEven) {
    // At the limits the rounded value decides: 32767.5 goes to the even 32768, which is out of
    // range, while -32768.5 goes to the even -32768, which still fits.
    const struct {
        const char* answer;
        Answer kind;
        int feet;
    } cases[] = {
        {"3000", Answer::Height, 3000},
        {"2.5", Answer::Height, 2},
        {"3.5", Answer::Height, 4},
        {"-2.5", Answer::Height, -2},
        {"0.4", Answer::None, 0},
        {"-0.5", Answer::None, 0},
        {"", Answer::None, 0},
        {"32767", Answer::Height, 32767},
        {"32767.5", Answer::Refused, 0},
        {"-32768", Answer::Height, -32768},
        {"-32768.5", Answer::Height, -32768},
        {"-32769", Answer::Refused, 0},
        {"40000", Answer::Refused, 0},
        {"3,000", Answer::Refused, 0},
        {"3000 ft AGL", Answer::Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const Result<std::optional<std::int16_t>> a = readMaximumHeight(c.answer);
        EXPECT_EQ(kindOf(a), c.kind);
        if (c.kind == Answer::Height) {
            EXPECT_EQ(**a, c.feet);
        }
    }
    // The refusal gives the range in feet, so the user need not guess what would be accepted.
    EXPECT_EQ(readMaximumHeight("40000").refusal().message,
              "Maximum finish height: \"40000\" lies beyond -32768 to 32767 feet; give a height from -32768 to "
              "32767.");
}

// A maximum below the minimum is refused with both heights named, whether the maximum is
// read against the minimum (the window's prompts) or the pair reaches a builder; equal
// heights are a window of one height and allowed.
TEST(Heights, MaximumBelowTheMinimumIsRefused) {
    // Each row runs through four places that must agree: the prompt's reader, the order check and
    // two builders.
    const struct {
        const char* what;
        double minimum;
        const char* maximum;
        bool refused;
        const char* answerSays;  // what the refusal of the typed maximum adds, when anything
    } cases[] = {
        {"below", 3000, "1500", true, nullptr},
        {"equal", 1500, "1500", false, nullptr},
        {"above", 1500, "3000", false, nullptr},
        {"below after rounding", 1500.4, "1500.4", true,
         "Maximum finish height: \"1500.4\" is rounded to whole feet as the file holds it, 1500 feet, which lies "
         "below the minimum finish height, 1500.4 feet; give a maximum of at least the minimum."},
        {"negative, below", -100, "-200", true, nullptr},
        {"negative, above", -200, "-100", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a minimum given, the reader compares after rounding: a typed 1500.4 becomes 1500,
        // which lies below a minimum of 1500.4 although the two typed numbers are equal.
        const Result<std::optional<std::int16_t>> a = readMaximumHeight(c.maximum, c.minimum);
        EXPECT_EQ(kindOf(a), c.refused ? Answer::Refused : Answer::Height);
        // The form with one argument reads the maximum without comparing it, which is how a pair
        // in the wrong order can be made here and handed to the check and the builders.
        const Heights heights{c.minimum, readMaximumHeight(c.maximum)->value()};
        const Result<void> order = checkHeightOrder(heights);
        EXPECT_EQ(order.ok(), !c.refused);
        const Result<std::string> keyword = buildAirspaceFile(sampleFields(), heights);
        // GeoJSON is built beside the keyword file to show that the order rule belongs to the
        // heights and not to one format.
        const Result<std::string> geoJson = buildGeoJson(sampleFields(), heights);
        EXPECT_EQ(keyword.ok(), !c.refused) << shown(keyword);
        EXPECT_EQ(geoJson.ok(), !c.refused) << shown(geoJson);
        if (c.refused) {
            // The typed answer's refusal says why; the builders, given whole feet, say the order.
            EXPECT_EQ(a.refusal().message,
                      c.answerSays != nullptr ? std::string(c.answerSays) : order.refusal().message);
            // Both builders must pass on the order check's own words, so that the same mistake
            // reads alike whatever the format.
            EXPECT_EQ(keyword.refusal().message, order.refusal().message);
            EXPECT_EQ(geoJson.refusal().message, order.refusal().message);
        }
    }
    // The pair holds no typed text, so the quoted maximum is written from the number itself.
    EXPECT_EQ(checkHeightOrder(Heights{3000, 1500}).refusal().message,
              "Maximum finish height: \"1500\" lies below the minimum finish height, 3000 feet; give a maximum of "
              "at least the minimum.");
    // Without the fraction of the minimum the message would claim that 1500 lies below 1500, so
    // both heights must appear as they are.
    const std::string rounded = checkHeightOrder(Heights{1500.4, 1500}).refusal().message;
    EXPECT_TRUE(contains(rounded, "\"1500\"") && contains(rounded, "1500.4 feet")) << rounded;
}

// The faces show a refusal at the answer it names, not at the one its words suggest: each
// refusal of a height or a corridor says which answer it is about, and begins with its label.
TEST(Heights, RefusalsNameTheirAnswer) {
    using Which = ::vantorel::Answer;
    // Turns results of different types into one optional refusal, empty on success, so that
    // heights, widths, checks and built files can share a table.
    const auto refusalOf = [](const auto& result) { return result ? std::optional<Refusal>() : result.refusal(); };
    const struct {
        const char* what;
        std::optional<Refusal> refusal;
        // Which names the program's own enum through its full path, because plain Answer here
        // means the test's enum of three outcomes declared above.
        Which answer;
        const char* message;
    } cases[] = {
        {"minimum not a height", refusalOf(readGivenHeights("abc", "3000")), Which::MinimumHeight,
         "Minimum finish height: \"abc\" does not begin with a number"},
        {"minimum of 0", refusalOf(readGivenHeights("0", "3000")), Which::MinimumHeight,
         "Minimum finish height: \"0\" reads as 0 feet"},
        {"maximum out of range", refusalOf(readGivenHeights("1500", "99999")), Which::MaximumHeight,
         "Maximum finish height: \"99999\" lies beyond -32768 to 32767 feet; give a height from -32768 to 32767."},
        {"maximum below, as typed", refusalOf(readGivenHeights("5000", "1500 ft")), Which::MaximumHeight,
         "Maximum finish height: \"1500 ft\" lies below the minimum finish height, 5000 feet; give a maximum of at "
         "least the minimum."},
        {"maximum below after rounding", refusalOf(readGivenHeights("1500.5", "1499.6")), Which::MaximumHeight,
         "Maximum finish height: \"1499.6\" is rounded to whole feet as the file holds it, 1500 feet, which lies "
         "below the minimum finish height, 1500.5 feet; give a maximum of at least the minimum."},
        {"order of whole feet", refusalOf(checkHeightOrder(Heights{3000, 1500})), Which::MaximumHeight,
         "Maximum finish height: \"1500\" lies below"},
        {"openair minimum below sea level", refusalOf(buildOpenAir(sampleFields(), {-200, 1500})), Which::MinimumHeight,
         "Minimum finish height: \"-200\" lies below sea level, which OpenAir cannot state (its heights carry no "
         "sign); give a height above sea level."},
        {"openair minimum of an exponent", refusalOf(buildOpenAir(sampleFields(), {1e-20, 1500})), Which::MinimumHeight,
         "Minimum finish height: \"1e-20\" cannot be written as a plain number of feet in OpenAir; give a height "
         "such as 1500."},
        {"corridor not a width", refusalOf(readCorridorWidth("abc")), Which::CorridorWidth,
         "Corridor width: \"abc\" does not begin with a number; type the corridor's total width in feet, such as "
         "100."},
        {"corridor of no width", refusalOf(buildOpenAir(sampleFields(), {1500, 3000}, corridor(0.0))),
         Which::CorridorWidth, "Corridor width: "},
    };
    // In the row of 1499.6 the maximum rounds up to 1500 and is still below 1500.5. The message
    // quotes the text as typed and gives the rounded height beside it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional means that the call succeeded where it had to refuse; the checks below
        // could not read it.
        ASSERT_TRUE(c.refusal.has_value());
        // The answer is checked apart from the message, because a refusal such as the one for a
        // maximum below the minimum mentions both heights in its words.
        EXPECT_EQ(c.refusal->answer, c.answer);
        EXPECT_TRUE(c.refusal->message.starts_with(c.message)) << c.refusal->message;
    }
}

// Without a corridor the airspace is the line out and back: endpoint 1, endpoint 2 and endpoint 1
// again, so the ring is closed by a repeated point.
TEST(OtherFormats, OpenAirClosesTheRingBackToEndpointOne) {
    const Result<std::string> file = buildOpenAir(sampleFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.refusal().message;
    const std::vector<std::string> lines = linesOf(*file);
    // Compares everything from the class record to the end, so an extra record after the last
    // point fails as well. N420710 becomes 42:07:10 N.
    EXPECT_EQ(linesFrom(lines, "AC UNC"),
              (std::vector<std::string>{"AC UNC", "AY CTR", "AN VANTOREL", "AL 1500ft AMSL", "AH 3000ft AMSL",
                                        "DP 42:07:10 N 076:54:07 W", "DP 42:06:55 N 076:54:44 W",
                                        "DP 42:07:10 N 076:54:07 W"}));
    // Whatever comes before the class record must be a comment, which begins with a star and a
    // blank; otherwise a reader would take it for a record.
    for (const std::string& line : lines) {
        if (line == "AC UNC") {
            break;
        }
        EXPECT_EQ(line.rfind("* ", 0), 0U) << line;
    }
    // These two are looked up by content and not by position, so the heading comments may be
    // reordered without touching the test.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Centre 42:07.037N 076:54.423W"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "* Length 3300 ft (0.625 statute miles), end to end bearing 240 degrees true"),
              lines.end());
}

// W0765407 is 76 + 54/60 + 7/3600 = 76.901944 degrees, negative for west, and N420710 is 42 + 7/60
// + 10/3600 = 42.119444. Swapped coordinates would put the line on another continent.
TEST(OtherFormats, GeoJsonPutsLongitudeFirstAndStatesTheLine) {
    const Result<std::string> file = buildGeoJson(sampleFields(), Heights{250.5, 3000});
    ASSERT_TRUE(file.ok()) << file.refusal().message;
    // The whole-second line, longitude first to six decimals (W0765407, N420710), then the
    // centre's point.
    EXPECT_TRUE(contains(*file,
                         "\"coordinates\": [\n                    [\n                        -76.901944,\n"
                         "                        42.119444\n"))
        << *file;
    // The comma or line end after each number is part of the search, so 3300 cannot match the
    // start of 33000.
    for (const char* property : {"\"base_ft_msl\": 250.5,", "\"tops_ft_msl\": 3000\n", "\"length_ft\": 3300,",
                                 "\"heading_deg_true\": 240,", "\"role\": \"center\""}) {
        EXPECT_TRUE(contains(*file, property)) << property;
    }
}

// The heading is brought into 0 to below 360 for these formats: 450 - 360 = 90, -60 + 360 = 300,
// and 720.5 less two turns is 0.5. A full turn and -0 both become a plain 0.
TEST(OtherFormats, HeadingsInWordsRunFromZeroToBelowAWholeTurn) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"240", "240"}, {"450", "90"}, {"-60", "300"}, {"360", "0"}, {"-0", "0"}, {"720.5", "0.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LineTexts f = sampleFields();
        f.FTdir = c.typed;
        const Result<std::string> cup = buildCup(f, Heights{1500, 3000});
        ASSERT_TRUE(cup.ok()) << cup.refusal().message;
        // The words around the number are part of the search; the digit 0 alone would also be
        // found in 90 or 300.
        EXPECT_TRUE(contains(*cup, std::string(", heading ") + c.shown + " degrees true")) << *cup;
        const Result<std::string> geoJson = buildGeoJson(f, Heights{1500, 3000});
        EXPECT_TRUE(contains(*geoJson, std::string("\"heading_deg_true\": ") + c.shown + ",")) << *geoJson;
        // The keyword file keeps the heading text as Calculate read it.
        EXPECT_TRUE(contains(*buildAirspaceFile(f, Heights{1500, 3000}),
                             std::string("BEARING OF ") + c.typed + " DEGREES TRUE"));
    }
}

// The line across the 180th meridian (endpoint 10:00.000N 179:59.900E, heading 90, 3300 ft)
// with every longitude within -180 to 180.
LineTexts across180Fields() {
    // The whole-second points follow the same inward rounding as the sample line's, only here
    // inward means towards the 180th meridian from both sides.
    LineTexts f;
    f.Elat1 = "10:00.000N";
    f.Elon1 = "179:59.900E";
    f.CenterLat = "10:00.000N";
    f.CenterLon = "179:59.824W";
    f.Elat2 = "10:00.000N";
    f.Elon2 = "179:59.549W";
    f.FTdir = "90";
    f.Lwidth = "3300";
    f.NSlat1 = "N100000";
    f.NSlon1 = "E1795954";
    f.NSlat2 = "N100000";
    // 179:59.549W is 32.94 seconds past the minute. 33 lies nearer the meridian and so inside the
    // line.
    f.NSlon2 = "W1795933";
    return f;
}

// The same line with the longitudes past 180 that the engine may write.
LineTexts past180Fields() {
    LineTexts f = across180Fields();
    // Each value is 360 degrees less its western twin: 360 - 179:59.824 = 180:00.176, and for the
    // whole seconds 360 - 179:59:33 = 180:00:27. The fields must keep matching across180Fields,
    // since a test below expects equal files from both.
    f.CenterLon = "180:00.176E";
    f.Elon2 = "180:00.451E";
    f.NSlon2 = "E1800027";
    return f;
}

// Endpoint 00:00.200N 010:00.000E, heading 200, 3300 ft: from north of the equator to south.
LineTexts acrossEquatorFields() {
    LineTexts f;
    f.Elat1 = "00:00.200N";
    f.Elon1 = "010:00.000E";
    f.CenterLat = "00:00.055S";
    f.CenterLon = "009:59.907E";
    f.Elat2 = "00:00.310S";
    f.Elon2 = "009:59.814E";
    f.FTdir = "200";
    f.Lwidth = "3300";
    f.NSlat1 = "N000012";
    f.NSlon1 = "E0100000";
    // 0.310 minutes are 18.6 seconds, cut to 18 towards the equator and endpoint 1. The longitude
    // goes the other way, from 48.84 up to 49, which is also inward.
    f.NSlat2 = "S000018";
    f.NSlon2 = "E0095949";
    return f;
}

// Gives every builder one signature, so a test can loop over formats. The name doubles as the end
// of the expected file's name.
struct Format {
    const char* name;
    Result<std::string> (*build)(const LineTexts&, const Heights&);
};

// A pointer of the type in Format has no place for options, so the corridor's width of 100 feet is
// fixed in this wrapper.
Result<std::string> openAirWithCorridor(const LineTexts& f, const Heights& h) {
    return buildOpenAir(f, h, corridor(100.0));
}
// The wrappers call the builders with fields and heights alone, so each format is tested with the
// options a caller gets by giving none.
Result<std::string> plainOpenAir(const LineTexts& f, const Heights& h) { return buildOpenAir(f, h); }
Result<std::string> geoJson(const LineTexts& f, const Heights& h) { return buildGeoJson(f, h); }
Result<std::string> kml(const LineTexts& f, const Heights& h) { return buildKml(f, h); }
Result<std::string> gpx(const LineTexts& f, const Heights& h) { return buildGpx(f, h); }
Result<std::string> cup(const LineTexts& f, const Heights& h) { return buildCup(f, h); }

const Format kOpenAir{"openair", plainOpenAir};
// The longer name keeps the corridor's expected file apart from the plain one:
// sample.corridor.openair beside sample.openair.
const Format kCorridor{"corridor.openair", openAirWithCorridor};
const Format kGeoJson{"geojson", geoJson};
const Format kKml{"kml", kml};
const Format kGpx{"gpx", gpx};
const Format kCup{"cup", cup};

// Binary mode matters: on Windows a text stream would turn CR LF into LF and hide a wrong line
// end. No value means the file could not be opened, which differs from an empty file.
std::optional<std::string> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // Copies the whole stream in one step, zero bytes included. An empty file adds nothing, and
    // the result is an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

// The expected files live in tests/export/expected as <line>.<format>. With
// VANTOREL_UPDATE_EXPECTED=1 in the environment a differing file is rewritten instead
// (then read the difference before committing it).
TEST(OtherFormats, BytesOfEachFormatForEachLine) {
    const struct {
        const char* line;
        LineTexts (*fields)();
    } lines[] = {
        {"sample", sampleFields},
        {"across-180", across180Fields},
        {"across-equator", acrossEquatorFields},
    };
    const char* updateSetting = std::getenv("VANTOREL_UPDATE_EXPECTED");
    // Only the exact text 1 turns rewriting on; an empty setting or 0 leaves the test comparing.
    const bool update = updateSetting != nullptr && std::string(updateSetting) == "1";
    for (const auto& line : lines) {
        for (const Format* format : {&kOpenAir, &kCorridor, &kGeoJson, &kKml, &kGpx, &kCup}) {
            // The directory is a literal that the build defines, joined to the slash by the
            // compiler.
            const std::string path = std::string(VANTOREL_EXPECTED_DIR "/") + line.line + "." + format->name;
            SCOPED_TRACE(path);
            const Result<std::string> file = format->build(line.fields(), Heights{1500, 3000});
            ASSERT_TRUE(file.ok()) << file.refusal().message;
            const std::optional<std::string> expected = fileBytes(path);
            // An optional without a value is unequal to any string, so a missing file is also
            // written in update mode. That is how the files for a new line or format come about.
            if (update && expected != *file) {
                // The temporary stream closes at the end of the statement. Its directory must
                // exist already, since a stream does not create one.
                std::ofstream(path, std::ios::binary) << *file;
                continue;
            }
            // Outside update mode a missing file is a failure, so a new format cannot go unnoticed
            // for want of an expectation.
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(*file, *expected);
        }
    }
}

// Both sets of fields describe the same place, so these formats must give identical files: a
// longitude such as 180:00.451E has to come out as 179:59.549W.
TEST(OtherFormats, LongitudesPast180AreWrittenWithin180) {
    for (const Format* format : {&kGeoJson, &kKml, &kGpx, &kCup}) {
        SCOPED_TRACE(format->name);
        const Result<std::string> past = format->build(past180Fields(), Heights{1500, 3000});
        ASSERT_TRUE(past.ok()) << past.refusal().message;
        EXPECT_EQ(*past, *format->build(across180Fields(), Heights{1500, 3000}));
    }
    // OpenAir copies the field texts into its comments; its points are the same.
    const std::vector<std::string> past = linesOf(*buildOpenAir(past180Fields(), Heights{1500, 3000}, corridor(100.0)));
    const std::vector<std::string> within =
        linesOf(*buildOpenAir(across180Fields(), Heights{1500, 3000}, corridor(100.0)));
    // Starting at the class record leaves out the comments, where the field texts differ by right.
    // The corridor makes the comparison cover corner points worked out on both sides of the
    // meridian.
    EXPECT_EQ(linesFrom(past, "AC UNC"), linesFrom(within, "AC UNC"));
}

// The width is a minimum: shorter numbers get leading zeros and longer ones are never cut, so 180
// at width 2 stays 180. Zero at width 0 still writes one digit.
TEST(OtherFormats, PaddedNumbers) {
    const struct {
        std::int64_t value;
        int width;
        const char* text;
    } cases[] = {{0, 0, "0"},
                 {0, 3, "000"},
                 {7, 2, "07"},
                 {59, 1, "59"},
                 {180, 3, "180"},
                 {180, 2, "180"},
                 {4207173, 0, "4207173"},
                 {INT64_MAX, 3, "9223372036854775807"}};
    for (const auto& c : cases) {
        // Beginning with a letter shows that the digits are added to the text and do not replace
        // it.
        std::string appended = "N";
        // The table holds no negative value or width, so neither cast changes a number.
        appendDigits(appended, static_cast<std::uint64_t>(c.value), static_cast<std::size_t>(c.width));
        EXPECT_EQ(appended, std::string("N") + c.text) << c.value << ", width " << c.width;
    }
}

TEST(OtherFormats, CupTakesTheDigitsOfThePlainTextAndReadsOtherForms) {
    LineTexts f = sampleFields();
    f.Elat1 = "42\u00B007.173N";  // a degree sign, as a reader of typed texts skips it
    const Result<std::string> file = buildCup(f, Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.refusal().message;
    EXPECT_TRUE(contains(*file, "\"VANTOREL endpoint 1\",\"VTE1\",,4207.173N,07654.106W,,1,"));
}

// The number forms at risk: a length that JSON writes as a whole number, one above 2^53, -0,
// heights with fractions, and exotic blanks around a height typed.
TEST(OtherFormats, NumberFormsAtRisk) {
    // Each row follows one value through three formats that do not write numbers alike.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is read as ...992. JSON
    // writes all its digits, the summary only fifteen.
    const struct {
        const char* what;
        const char* length;
        double base;
        // JSON has its own form for small numbers: 1e-7 is 1e-07 here and 0.0000001 in the other
        // two.
        const char* geoJson;  // members of the line's properties
        const char* keyword;  // the keyword file's miles or BASE line
        const char* cup;      // part of the summary
    } cases[] = {
        {"a large whole length", "100000", 1500, "\"length_ft\": 100000,", "#     IS 18.9393939393939 MILES WIDE",
         "100000 ft long"},
        {"a length above 2^53", "9007199254740993", 1500, "\"length_ft\": 9007199254740992,",
         "#     IS 1705908949761.55 MILES WIDE", "9.00719925474099e+15 ft long"},
        {"a length of -0", "-0", 1500, "\"length_ft\": 0,", "#     IS 0 MILES WIDE", "0 ft long"},
        {"a fraction of a foot", "3300", 0.1, "\"base_ft_msl\": 0.1,", "BASE=0.1", "from 0.1 ft"},
        {"below sea level", "3300", -0.5, "\"base_ft_msl\": -0.5,", "BASE=-0.5", "from -0.5 ft"},
        {"a tiny height", "3300", 1e-7, "\"base_ft_msl\": 1e-07,", "BASE=0.0000001", "from 0.0000001 ft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineTexts f = sampleFields();
        f.Lwidth = c.length;
        const Heights heights{c.base, 3000};
        const Result<std::string> geoJson = buildGeoJson(f, heights);
        ASSERT_TRUE(geoJson.ok()) << geoJson.refusal().message;
        EXPECT_TRUE(contains(*geoJson, c.geoJson)) << *geoJson;
        const std::vector<std::string> keyword = linesOf(*buildAirspaceFile(f, heights));
        // Looks for a whole line equal to the expected one, so BASE=0.1 would not be satisfied by
        // BASE=0.15.
        EXPECT_NE(std::find(keyword.begin(), keyword.end(), c.keyword), keyword.end()) << c.keyword;
        EXPECT_TRUE(contains(*buildCup(f, heights), c.cup)) << *buildCup(f, heights);
    }
    // A height typed as -0 is a height of 0, which asks again.
    EXPECT_FALSE(readMinimumHeight("-0")->has_value());
    EXPECT_FALSE(readMaximumHeight("-0")->has_value());
    // Blanks of other scripts around a height are blanks.
    EXPECT_EQ(**readMinimumHeight("\u00A01500\u202F"), 1500.0);
    EXPECT_EQ(**readMaximumHeight("\u20093000 ft\u00A0"), 3000);
}

}  // namespace

// The number texts with their digits from {fmt}: the second build of export/number_text.cpp.
std::string numberTextWithFmt(double value);
// Declared between the two unnamed namespaces because a name declared inside one belongs to this
// source file alone and would not link to the definition elsewhere.
std::string fixedTextWithFmt(double value, int decimals);

namespace {

// Both ways of writing a double give the same digits: std::to_chars here, and {fmt} where the
// standard library has no to_chars for doubles (the WebAssembly build).
TEST(OtherFormats, NumberTextsAreTheSameWithEitherWayOfWritingDigits) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    test_support::Xorshift64 next(20261217);
    for (int i = 0; i < 200000; ++i) {
        double value = 0.0;
        const std::uint64_t bits = next();
        // Takes the four kinds in turn, 50000 values each. Random bits alone would almost never
        // give the sizes a file really holds, and those sizes alone would miss infinities, NaN and
        // the smallest numbers. The degrees run from -1000 to 999.999999, so negative values are
        // covered.
        switch (i % 4) {
            case 0: std::memcpy(&value, &bits, sizeof value); break;                       // any double
            case 1: value = static_cast<double>(bits % 100000000) / 1000.0; break;         // heights, miles
            case 2: value = static_cast<double>(bits % 2000000000) / 1e6 - 1000.0; break;  // degrees
            default: value = static_cast<double>(bits % 1000000) / 5280.0; break;          // lengths in miles
        }
        // The texts are compared and not the values, so NaN works too. ASSERT ends the loop at the
        // first difference instead of printing thousands.
        ASSERT_EQ(numberText(value), numberTextWithFmt(value)) << value;
        // Fixed notation writes out each digit before the point, so this compares texts of up to
        // about 300 digits; infinities, NaN and still larger numbers are left to the check above.
        if (std::isfinite(value) && std::fabs(value) < 1e300) {
            ASSERT_EQ(fixedText(value, 6), fixedTextWithFmt(value, 6)) << value;
        }
    }
}

// The table of formats is what the command line, Export As and the manual page list.
TEST(Formats, EveryFormatIsOneRowOfTheTable) {
    // The second separator goes before the last name only, which lets one function write both the
    // usage line and a sentence.
    EXPECT_EQ(formatNames("|", "|"), "tnp|openair|geojson|kml|gpx|cup|svg|png");
    EXPECT_EQ(formatNames(", ", " or "), "tnp, openair, geojson, kml, gpx, cup, svg or png");
    for (const FormatRow& row : formatRows()) {
        SCOPED_TRACE(std::string(row.name));
        // Every row must be found by its own name. A row for a corridor shares its name with the
        // plain row of the same format, and the lookup has to return the plain one.
        ASSERT_NE(formatNamed(row.name), nullptr);
        EXPECT_EQ(formatNamed(row.name)->format, row.format);
        EXPECT_FALSE(formatNamed(row.name)->corridor);
        EXPECT_EQ(row.isPicture(), isPictureFormat(row.format));
        EXPECT_FALSE(row.extensions[0].empty());
        // Measures each line of the help. For "ab\ncd" end is 2 and start becomes 3; then no line
        // end is found, end is the size 5, and start becomes 6, which stops the loop. Taking the
        // smaller of npos and the size is what ends the last line correctly.
        for (std::size_t start = 0; start <= row.help.size();) {
            const std::size_t end = std::min(row.help.find('\n', start), row.help.size());
            EXPECT_LE(end - start, 76U) << "a line of the help is too long";
            start = end + 1;
        }
        // Every text format must build from the sample line, so a new row without a builder fails
        // here. The corridor row needs a width and gets 100 feet.
        if (!row.isPicture()) {
            const Result<std::string> built = buildAirspaceExport(row.format, sampleFields(), Heights{1500, 3000},
                                                                  row.corridor ? corridor(100.0) : ExportOptions{});
            EXPECT_TRUE(built.ok()) << built.refusal().message;
        }
    }
    // The corridor is reached through an option and not through a format name of its own.
    EXPECT_EQ(formatNamed("openair-corridor"), nullptr);
    // The filter is made from the row's label and all of its extensions, with a blank between
    // them.
    EXPECT_EQ((*formatRow(ExportFormat::Kml))->dialogFilter(), "KML (*.kml)");
    EXPECT_EQ((*formatRow(ExportFormat::OpenAir))->dialogFilter(), "OpenAir (*.air *.txt)");
    // A width given to a format that takes none is refused, not ignored, so the user does not
    // receive a plain line in place of the corridor.
    EXPECT_EQ(
        buildAirspaceExport(ExportFormat::Kml, sampleFields(), Heights{1500, 3000}, corridor(100.0)).refusal().message,
        "a corridor is written as OpenAir only");
}

// What each format can do is its row's, and every place asks the row: a format with no row is
// refused, never written as another.
TEST(Formats, EachRowSaysWhatItsFormatCanDo) {
    // Expected values are repeated here by hand, so a changed row in the table has to be changed
    // knowingly in both places.
    const struct {
        ExportFormat format;
        std::string_view mimeType;
        bool latin1Only, addsIntoFile, takesCorridor;
    } cases[] = {
        {ExportFormat::KeywordFile, "text/plain", true, true, false},
        {ExportFormat::OpenAir, "text/plain", true, true, true},
        {ExportFormat::GeoJson, "application/geo+json", false, false, false},
        {ExportFormat::Kml, "application/vnd.google-earth.kml+xml", false, false, false},
        {ExportFormat::Gpx, "application/gpx+xml", false, false, false},
        {ExportFormat::Cup, "text/csv", false, false, false},
        {ExportFormat::Svg, "image/svg+xml", false, false, false},
        {ExportFormat::Png, "image/png", false, false, false},
    };
    for (const auto& c : cases) {
        const Result<const FormatRow*> row = formatRow(c.format);
        ASSERT_TRUE(row.ok());
        EXPECT_EQ((*row)->mimeType, c.mimeType);
        // The free functions are asked as well as the row, since callers use either and the two
        // must agree.
        EXPECT_EQ(holdsLatin1Only(c.format), c.latin1Only);
        EXPECT_EQ((*row)->addsIntoFile, c.addsIntoFile);
        EXPECT_EQ(takesCorridor(c.format), c.takesCorridor);
    }
    EXPECT_EQ(addableFormatNames(", ", " or "), "tnp or openair");

    // A number that no enumerator has, as a value added without a row would be. The yes-or-no
    // questions answer false, while whatever would have to build a file refuses.
    const auto unknown = static_cast<ExportFormat>(99);
    EXPECT_FALSE(formatRow(unknown).ok());
    EXPECT_FALSE(isPictureFormat(unknown));
    EXPECT_FALSE(holdsLatin1Only(unknown));
    const Result<std::string> built = buildAirspaceExport(unknown, sampleFields(), Heights{1500, 3000});
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.refusal().message, "no format has the number 99");
    EXPECT_FALSE(ContestFileWriter::refusesFormat(unknown).ok());
    // Collects whatever the writer hands out. After a refused add it must be empty: not even the
    // opening of a contest file may have gone out for a format that cannot be written.
    std::string written;
    ContestFileWriter contest(unknown, "Contest", [&](std::string_view bytes) { written += bytes; });
    EXPECT_FALSE(contest.add(sampleFields(), Heights{1500, 3000}, ExportOptions{}).ok());
    EXPECT_EQ(written, "");
}

// The manual page's list of formats is the table's: every format it names is one, and it names
// every one.
TEST(Formats, TheManualPageListsTheFormatsOfTheTable) {
    // Reads the page from the source tree, so the test needs the sources at the path the build
    // gave it.
    const std::optional<std::string> page = fileBytes(VANTOREL_SOURCE_DIR "/data/man/vantorel-cli.1.in");
    ASSERT_TRUE(page.has_value());
    // The section starts at the option's own line. Its .TP comes before that, so the option itself
    // is not taken for a format name.
    const std::size_t begin = page->find(".BI \\-\\-format \" FORMAT\"");
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = page->find("\n.RE", begin);
    std::istringstream section(page->substr(begin, end - begin));
    std::vector<std::string> named;
    // In this markup the line after .TP is the term being explained; the flag carries that from
    // one line to the next.
    bool term = false;
    for (std::string line; std::getline(section, line);) {
        if (line == ".TP") {
            term = true;
            continue;
        }
        if (term) {
            // ".B tnp", or ".BR svg \", \" png": the names are the words outside the quotes.
            std::istringstream words(line.substr(line.find(' ') + 1));
            // Splitting ".BR svg \", \" png" at blanks after the macro gives svg, two pieces that
            // begin with a quote, and png. Dropping the quoted pieces leaves the two names.
            for (std::string word; words >> word;) {
                if (word.front() != '"') {
                    named.push_back(word);
                }
            }
            term = false;
        }
    }
    // Rows for a corridor are left out because the page documents the corridor as an option, which
    // is checked at the end.
    std::vector<std::string> names;
    for (const FormatRow& row : formatRows()) {
        if (!row.corridor) {
            names.emplace_back(row.name);
        }
    }
    // Compares the lists in order, so a name that is missing, repeated or moved on either side
    // fails.
    EXPECT_EQ(named, names);
    EXPECT_TRUE(contains(*page, ".BI \\-\\-corridor \" FEET\""));
}

TEST(Formats, CorridorWidthsAreLengthsInFeet) {
    // This reader returns the bare number and a refusal without a label; readCorridorWidth, tested
    // above, is the one whose refusal begins with "Corridor width:".
    EXPECT_EQ(*readCorridorWidthFeet("100"), 100.0);
    EXPECT_EQ(*readCorridorWidthFeet("250 ft"), 250.0);
    EXPECT_EQ(readCorridorWidthFeet("1,000").refusal().message, "\"1,000\" uses digit grouping; type 1000");
    // The limits are more than 0 and at most 10000 feet: 0 is out and 10000 is in.
    for (const double feet : {0.0, -1.0, 10000.5}) {
        EXPECT_FALSE(isCorridorWidth(feet)) << feet;
    }
    for (const double feet : {0.1, 100.0, 10000.0}) {
        EXPECT_TRUE(isCorridorWidth(feet)) << feet;
    }
}

// Each way to fail has to name its own cause. The order of the checks shows too: a base of 1e20 is
// above every possible maximum, so it is refused for the order of the heights before its written
// form matters.
TEST(OtherFormats, BadInputsAreNamed) {
    LineTexts badCenter = sampleFields();
    badCenter.CenterLon = "";
    LineTexts oneSecond = sampleFields();
    // Both ends now fall on the same whole second. A corridor needs a direction to lay its sides
    // along, and a single point has none.
    oneSecond.NSlat2 = oneSecond.NSlat1;
    oneSecond.NSlon2 = oneSecond.NSlon1;
    LineTexts badLength = sampleFields();
    badLength.Lwidth = "3300 yd";
    const struct {
        const char* what;
        // The files are built while the table is being filled, so all calls have run before the
        // first check.
        Result<std::string> file;
        const char* message;
    } cases[] = {
        {"openair right after start-up", buildOpenAir(startUpFields(), {1500, 3000}), "solve the line first"},
        {"geojson right after start-up", buildGeoJson(startUpFields(), {1500, 3000}), "solve the line first"},
        {"kml right after start-up", buildKml(startUpFields(), {1500, 3000}), "solve the line first"},
        {"gpx right after start-up", buildGpx(startUpFields(), {1500, 3000}), "solve the line first"},
        {"cup right after start-up", buildCup(startUpFields(), {1500, 3000}), "solve the line first"},
        {"empty centre longitude", buildCup(badCenter, {1500, 3000}), "Center longitude: \"\" is not a longitude"},
        {"length in another unit", buildKml(badLength, {1500, 3000}),
         "Line length: \"3300 yd\": \"yd\" after the number is not a unit of length"},
        {"base below sea level", buildOpenAir(sampleFields(), {-200, 3000}),
         "Minimum finish height: \"-200\" lies below sea level"},
        {"tops below sea level", buildOpenAir(sampleFields(), {-300, -100}, corridor(100.0)),
         "Minimum finish height: \"-300\" lies below sea level"},
        // A maximum below sea level over a base above it lies below the base, which is refused first.
        {"tops alone below sea level", buildOpenAir(sampleFields(), {1500, -100}),
         "Maximum finish height: \"-100\" lies below the minimum finish height, 1500 feet"},
        {"base too large for a plain number", buildOpenAir(sampleFields(), {1e20, 3000}),
         "lies below the minimum finish height, 1e+20 feet"},
        {"corridor of no width", buildOpenAir(sampleFields(), {1500, 3000}, corridor(0.0)),
         "Corridor width: the corridor's total width must be more than 0 feet and at most 10000 feet."},
        {"corridor too wide", buildOpenAir(sampleFields(), {1500, 3000}, corridor(20000.0)), "at most 10000 feet."},
        {"corridor of a line of one point", buildOpenAir(oneSecond, {1500, 3000}, corridor(100.0)), "same point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.ok());
        // Searches anywhere in the message, because some rows give only its end or a phrase from
        // its middle.
        EXPECT_TRUE(contains(c.file.refusal().message, c.message)) << c.file.refusal().message;
    }
}

}  // namespace
}  // namespace vantorel
