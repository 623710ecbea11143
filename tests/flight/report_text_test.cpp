// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a check's report as every face writes them: no minus before a zero, the
// thousands grouped, rounding at the halves.

#include "flight/report_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vantorel::flight;

TEST(ReportText, Numbers) {
    struct Row {
        double value;
        int decimals;
        const char* text;
    };
    const Row decimals[] = {
        {1499.95, 1, "1500.0"}, {-0.04, 1, "0.0"},  {-0.0, 2, "0.00"},          {-0.06, 1, "-0.1"},
        {329.5, 0, "330"},      {0.125, 2, "0.12"}, {12345.678, 2, "12345.68"},
    };
    for (const Row& row : decimals) {
        EXPECT_EQ(decimalText(row.value, row.decimals), row.text) << row.value;
    }
    const std::pair<double, const char*> feet[] = {
        {0.0, "0"},          {-0.4, "0"},           {999.5, "1,000"},         {7550.2, "7,550"},
        {-1200.0, "-1,200"}, {123456.0, "123,456"}, {1234567.0, "1,234,567"},
    };
    for (const auto& [value, text] : feet) {
        EXPECT_EQ(groupedFeet(value), text) << value;
    }
}

// After the log's first midnight the sentence says which day; the time is that day's.
TEST(ReportText, CrossingSentence) {
    Crossing c;
    c.centiseconds = (86400 + 3600) * 100 + 25;
    c.direction = Direction::With;
    c.courseDeg = 331.4;
    c.alongFt = -120.0;
    c.endMarginFt = 1530.0;
    c.heightFt = 2510.0;
    c.window = Window::Inside;
    c.fixBefore = 86400 + 3600;
    c.fixAfter = 86400 + 3601;
    EXPECT_EQ(crossingSentence(c),
              "01:00:00.25 UTC (day +1), with the direction, course 331, height 2,510 ft (inside), 120 ft from the "
              "centre toward endpoint 1, 1,530 ft inside the nearer end; fixes 01:00:00-01:00:01 (1 s apart)");
    c.direction = Direction::None;
    c.heightFt.reset();
    c.window = Window::None;
    c.centiseconds = 3600 * 100;
    EXPECT_TRUE(crossingSentence(c).starts_with("01:00:00.00 UTC, course 331, height unknown, 120 ft"));
}

}  // namespace
