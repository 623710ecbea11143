// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/leading_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/xorshift.h"

namespace vantorel {
namespace {

// `expected` is compared for exact equality, so its literal must round to the same double. A text
// without a number expects 0.0, the same value "0" would give; only `beginsWithNumber` tells the
// two apart.
struct LeadingCase {
    const char* what;
    std::string text;
    double expected;
    bool beginsWithNumber;
};

// Both functions get the same text in each row, so they must agree on where a number starts. In "
// \t -12.5x" the blanks and the tab are skipped, the sign is taken and the reading stops at x,
// giving -12.5; in "- 5" the blank after the sign leaves no number at all.
TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    const LeadingCase cases[] = {
        {"minutes slice", "07.173", 7.173, true},
        {"stops at colon", "4:", 4.0, true},
        {"stops at letter", "7.173N", 7.173, true},
        {"colon first is no number", ":07.17", 0.0, false},
        {"empty text", "", 0.0, false},
        {"blanks and tabs skipped", " \t -12.5x", -12.5, true},
        {"plus sign", "+3", 3.0, true},
        {"no exponent", "1E3", 1.0, true},
        {"no blank inside a number", "1 000", 1.0, true},
        {"no digit grouping", "1,500", 1.0, true},
        {"unit after the number", "3300 ft", 3300.0, true},
        {"point first", ".5", 0.5, true},
        {"point last", "5.", 5.0, true},
        {"second point ends the number", "1.2.3", 1.2, true},
        {"lone point", ".", 0.0, false},
        {"lone sign", "-", 0.0, false},
        {"blank after sign", "- 5", 0.0, false},
        {"two signs", "+-5", 0.0, false},
        {"nearest double", "0.1", 0.1, true},
        {"leading zeros", "0042", 42.0, true},
        {"line feed is not skipped", "\n5", 0.0, false},
    };
    for (const LeadingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(leadingNumber(c.text), c.expected);
        EXPECT_EQ(beginsWithNumber(c.text), c.beginsWithNumber);
    }
}

// Either side of the shortest way (fifteen digits in all, read with one division) and the
// long way: each gives the nearest double, as strtod reads the same digits.
TEST(LeadingNumber, EveryLengthOfDigitsGivesTheNearestDouble) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must round to the even one,
    // 9007199254740992. The last text has many digits but only two that count, so leading zeros
    // must not spoil the result.
    const char* const texts[] = {
        "123456789012345",          "1234567890123456",
        "9007199254740993",         "0.123456789012345",
        "0.1234567890123456",       "12345678.9012345",
        "99999999999999.9",         "0.000000000000001",
        "4503599627370497.5",       "0.3",
        "0.0000000000000000000001", "00000000000000007.5",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(leadingNumber(text), std::strtod(text, nullptr));
    }
}

TEST(LeadingNumber, NegativeZeroKeepsItsSign) {
    // -0.0 == 0.0 holds, so an equality check could not see the sign. A lone "-" is no number and
    // must give the plain zero.
    EXPECT_TRUE(std::signbit(leadingNumber("-0")));
    EXPECT_FALSE(std::signbit(leadingNumber("-")));
}

TEST(LeadingNumber, DigitRunsBeyondADoubleGiveInfinityOrZero) {
    // A 1 with 400 zeros is 1e400, past the largest double of about 1.8e308. The small one further
    // down is 1e-401, under the smallest subnormal of about 4.9e-324, so it rounds to zero.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(leadingNumber(huge), HUGE_VAL);
    EXPECT_EQ(leadingNumber("-" + huge), -HUGE_VAL);
    EXPECT_EQ(leadingNumber("0." + std::string(400, '0') + "1"), 0.0);
    // Long but representable runs are rounded correctly, not cut.
    EXPECT_EQ(leadingNumber("7.17300000000000000000000000000000001"), 7.173);
}

}  // namespace

// The rule with its long runs read by fast_float: the second build of geodesy/leading_number.cpp.
double leadingNumberWithFastFloat(std::string_view text);

namespace {

// Long runs of digits, where the rule hands the reading to std::from_chars here and to
// fast_float where the standard library has no from_chars for doubles: the same double.
TEST(LeadingNumber, BothWaysOfReadingLongRunsAgree) {
    // The fixed seed repeats the same texts in every run, so a failure can be reproduced.
    test_support::Xorshift64 next(20261217);
    for (const std::string& fixed : std::initializer_list<std::string>{
             "1" + std::string(400, '0'), "-1" + std::string(400, '0'), "0." + std::string(400, '0') + "1",
             "7.17300000000000000000000000000000001", "9007199254740993",
             "179769313486231580793728971405303415079934132710037826936173"
             "778980444968292764750946649017977587207096330286416692887910"
             "946555547851940402630657488671505820681908902000708383676273"
             "854845817711531764475730270069855571366959622842914819860834"
             "936475292719074168444365510704342711559699508093042880177904"
             "174497792"}) {
        EXPECT_EQ(leadingNumber(fixed), leadingNumberWithFastFloat(fixed)) << fixed;
    }
    for (int i = 0; i < 100000; ++i) {
        std::string text = (next() % 2 != 0U) ? "-" : "";
        // 0 to 24 digits before the point; with 0 the text starts with the point, or with "-.".
        const std::size_t whole = next() % 25;
        for (std::size_t k = 0; k < whole; ++k) {
            text.push_back(static_cast<char>('0' + next() % 10));
        }
        text.push_back('.');
        // At least one digit follows the point, because a text such as "-." would hold no number.
        // Together the texts have 1 to 54 digits.
        const std::size_t fraction = 1 + next() % 30;
        for (std::size_t k = 0; k < fraction; ++k) {
            text.push_back(static_cast<char>('0' + next() % 10));
        }
        const double standard = leadingNumber(text);
        const double fast = leadingNumberWithFastFloat(text);
        // The sign is compared apart because a text such as "-.0" gives a negative zero, which
        // equals the positive one. ASSERT stops at the first mismatch instead of reporting up to
        // 100000 of them.
        ASSERT_TRUE(standard == fast && std::signbit(standard) == std::signbit(fast)) << text;
    }
}

}  // namespace
}  // namespace vantorel
