// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's words, which the desktop picture and the page's both show.
#include "picture/picture_texts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vantorel::picture {
namespace {

// Compares heading and length captions, scale texts and titles with exact expected strings, then
// repeats some of the number checks under a locale whose decimal sign is a comma.
TEST(PictureTexts, CaptionsOfPlainNumbersAndOfOtherTexts) {
    struct Case {
        const char* heading;
        const char* headingCaption;
        const char* length;
        const char* lengthCaption;
    };
    // Headings are brought into one turn: 450 reads 90 and -60 reads 300. Feet are multiplied by
    // 0.3048, so 30 gives 9.144, shown as 9.14, and 3300 gives 1005.84, shown as 1006. A text that
    // is not a plain number is quoted unchanged, with its unit in words.
    const Case cases[] = {
        {"240", "Heading 240\u00B0 true", "3300", "Length 3300 ft (1006 m)"},
        {"450", "Heading 90\u00B0 true", "30", "Length 30 ft (9.14 m)"},
        {"-60", "Heading 300\u00B0 true", "+100", "Length +100 ft (30.5 m)"},
        {"359.99", "Heading 359.99\u00B0 true", "3300.5", "Length 3300.5 ft (1006 m)"},
        {"240T", "Heading \u201C240T\u201D (degrees true)", "1 km", "Length \u201C1 km\u201D (feet)"},
        {"1.2.3", "Heading \u201C1.2.3\u201D (degrees true)", "-", "Length \u201C-\u201D (feet)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headingCaption(c.heading), c.headingCaption) << c.heading;
        EXPECT_EQ(lengthCaption(c.length), c.lengthCaption) << c.length;
    }
}

TEST(PictureTexts, NumbersHaveAFullStopInACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer this one points
    // to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup makes it)";
    }
    // 30.5 ft is 9.2964 m: the caption rounds it to two decimals and keeps the closing zero.
    EXPECT_EQ(lengthCaption("30.5"), "Length 30.5 ft (9.30 m)");
    EXPECT_EQ(scaleText(0.5, "km"), "0.5 km");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(PictureTexts, ScaleLengthsAndTitle) {
    EXPECT_EQ(scaleText(500, "ft"), "500 ft");
    EXPECT_EQ(scaleText(0.5, "km"), "0.5 km");
    EXPECT_EQ(scaleText(0.05, "km"), "0.05 km");
    EXPECT_EQ(pictureTitle(""), "Vantorel finish line");
    EXPECT_EQ(pictureTitle("Z\u00FCrich S\u00FCd"), "Z\u00FCrich S\u00FCd finish line");
}

}  // namespace
}  // namespace vantorel::picture
