// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vantorel {
namespace {

// The coordinate writers only ever write numbers that fit their width, into a buffer; the
// export's texts also append wider ones (degrees beyond the field), which must come out whole.
TEST(Digits, WritersPadToTheWidthAndAppendingNeverCutsANumber) {
    const struct {
        std::uint64_t value;
        std::size_t width;
        const char* text;
    } rows[] = {
        {7, 3, "007"},
        {0, 2, "00"},
        {0, 0, "0"},
        {59, 2, "59"},
        {1234, 2, "1234"},
        {5, 22, "0000000000000000000005"},
        {std::numeric_limits<std::uint64_t>::max(), 3, "18446744073709551615"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::string appended = "N";
        appendDigits(appended, row.value, row.width);
        EXPECT_EQ(appended, std::string("N") + row.text);
        std::array<char, 32> buffer{};
        const std::string_view text(row.text);
        const char* end = writeDigits(buffer.data(), row.value, text.size());
        EXPECT_EQ(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())), text);
    }
}

TEST(Digits, DigitsAtReadsExactlyTheDigitsAsked) {
    EXPECT_EQ(digitsAt("W0765407", 1, 3), 76);
    EXPECT_EQ(digitsAt("W0765407", 6, 2), 7);
    EXPECT_EQ(digitsAt("W0765407", 1, 0), 0);
    EXPECT_EQ(digitsAt("42:07.173N", 0, 3), std::nullopt);  // the colon
    EXPECT_EQ(digitsAt("N4207", 3, 3), std::nullopt);       // past the end
    EXPECT_EQ(digitsAt("N4207", 9, 1), std::nullopt);
    EXPECT_EQ(digitsAt(std::u16string_view(u"N420710"), 1, 6), 420710);
    EXPECT_EQ(digitsAt(std::u16string_view(u"N42\u0660710"), 1, 6), std::nullopt);  // an Arabic-Indic zero
}

}  // namespace
}  // namespace vantorel
