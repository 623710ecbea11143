// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/line_output.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel::batch {
namespace {

// Pins down the text of the batch output: JSON strings, mode names and CSV rows. JSON strings are
// compared byte for byte, names are turned into modes and back, and the two ways to append a row
// without results must agree with each other.
TEST(JsonString, EscapesWhatJsonNeedsAndKeepsItValidUtf8) {
    struct Case {
        const char* what;
        std::string text;
        std::string json;
    };
    // Each byte of an ill-formed sequence becomes a U+FFFD of its own (EF BF BD): the two bytes of
    // a truncated sequence give two, a surrogate's three give three. Literals are split after a
    // hex escape because the digits "07" would otherwise be read as part of it.
    const Case cases[] = {
        {"plain text", "42:07.173N", "\"42:07.173N\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"named control characters", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other control characters", std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"delete is not a control character in JSON", "\x7f", "\"\x7f\""},
        {"valid UTF-8 is copied",
         "42\xC2\xB0"
         "07 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"42\xC2\xB0"
         "07 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"a Latin-1 degree sign is replaced",
         "42\xB0"
         "07",
         "\"42\xEF\xBF\xBD"
         "07\""},
        {"truncated sequence at the end", "a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong form", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json) << c.what;
    }
}

TEST(LineOutput, ModeNamesRoundTripAndNothingElseIsAMode) {
    for (const SolveMode mode : {SolveMode::EndpointKnown, SolveMode::CenterKnown}) {
        EXPECT_EQ(*modeFromName(solveModeName(mode)), mode);
    }
    // The spelling "centre" is read too, but is not the name the mode is given back as.
    EXPECT_EQ(*modeFromName("centre"), SolveMode::CenterKnown);
    for (const char* other : {"", "Endpoint", "Centre", "center ", "1"}) {
        const Result<SolveMode> mode = modeFromName(other);
        // Must stop here on success, since the next line reads the refusal.
        ASSERT_FALSE(mode.ok()) << other;
        EXPECT_EQ(mode.refusal().message,
                  std::string("Mode: \"") + other + "\" is not a mode; write endpoint or center.");
    }
}

TEST(LineOutput, RowWithoutTextsIsTheRowOfEmptyTexts) {
    for (const char* error : {"", "the row is empty", "Mode: \"a,b\" is not a mode", "two\nlines"}) {
        // Both strings start with a line already in place, so a row that overwrote instead of
        // appending would show.
        std::string withoutTexts = "x\n";
        appendCsvRow(withoutTexts, error);
        std::string emptyTexts = "x\n";
        appendCsvRow(emptyTexts, LineTexts{}, error);
        EXPECT_EQ(withoutTexts, emptyTexts) << error;
    }
}

}  // namespace
}  // namespace vantorel::batch
