// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/font_widths.h"

#include <array>
#include <cstdint>

#include "core/utf8.h"

namespace vantorel::picture {

namespace {

// The fonts' ascent and descent in font units (both fonts have the same).
constexpr double kAscentUnits = 1901;
constexpr double kDescentUnits = 483;

// The characters the table holds: U+0020 to U+007E, U+00A0 to U+00FF, then these.
constexpr std::array<char32_t, 7> kPunctuation = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026};
// The upper bound is exclusive, so this is 95 characters: the space has index 0 and "~" has index
// 94.
constexpr std::size_t kAsciiCount = 0x7F - 0x20;
// 96 characters, which take the indices 95 to 190 after the ASCII ones.
constexpr std::size_t kLatin1Count = 0x100 - 0xA0;
// 95 + 96 + 7 = 198 entries in each table. A list with too many numbers does not compile, but one
// with too few is filled up with zeros, and advanceUnits would give those characters out as not
// held.
constexpr std::size_t kCharacters = kAsciiCount + kLatin1Count + kPunctuation.size();

// The advances in font units, in that order, as DejaVu Sans 2.37 (Debian 12's
// fonts-dejavu-core) and its bold give them; tests/picture/font_widths_test.cpp compares them
// with the font files.
constexpr std::array<std::uint16_t, kCharacters> kRegular = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430,
    1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499,
    1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300,
    1298, 569,  569,  1186, 569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212,
    1075, 1303, 690,  1303, 1716, 651,  821,  1303, 1303, 1303, 1303, 690,  1024, 1024, 2048, 965,  1253, 1716,
    739,  2048, 1024, 1024, 1716, 821,  821,  1024, 1303, 1303, 651,  1024, 821,  965,  1253, 1985, 1985, 1985,
    1087, 1401, 1401, 1401, 1401, 1401, 1401, 1995, 1430, 1294, 1294, 1294, 1294, 604,  604,  604,  604,  1587,
    1532, 1612, 1612, 1612, 1612, 1612, 1716, 1612, 1499, 1499, 1499, 1499, 1251, 1239, 1290, 1255, 1255, 1255,
    1255, 1255, 1255, 2011, 1126, 1260, 1260, 1260, 1260, 569,  569,  569,  569,  1253, 1298, 1253, 1253, 1253,
    1253, 1253, 1716, 1253, 1298, 1298, 1298, 1298, 1212, 1300, 1212, 1024, 2048, 651,  651,  1061, 1061, 2048,
};
constexpr std::array<std::uint16_t, kCharacters> kBold = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,  1425, 1425,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188, 2048, 1585, 1561, 1503,
    1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741, 1501, 1741, 1577, 1475, 1397, 1663,
    1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024, 1024, 1382, 1466, 1214, 1466, 1389, 891,  1466,
    1458, 702,  702,  1362, 702,  2134, 1458, 1407, 1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335,
    1192, 1458, 748,  1458, 1716, 713,  934,  1425, 1425, 1303, 1425, 748,  1024, 1024, 2048, 1155, 1323, 1716,
    850,  2048, 1024, 1024, 1716, 897,  897,  1024, 1507, 1303, 778,  1024, 897,  1155, 1323, 2120, 2120, 2120,
    1188, 1585, 1585, 1585, 1585, 1585, 1585, 2222, 1503, 1399, 1399, 1399, 1399, 762,  762,  762,  762,  1716,
    1714, 1741, 1741, 1741, 1741, 1741, 1716, 1741, 1663, 1663, 1663, 1663, 1483, 1511, 1473, 1382, 1382, 1382,
    1382, 1382, 1382, 2146, 1214, 1389, 1389, 1389, 1389, 702,  702,  702,  702,  1407, 1458, 1407, 1407, 1407,
    1407, 1407, 1716, 1407, 1458, 1458, 1458, 1458, 1335, 1466, 1335, 1024, 2048, 778,  778,  1346, 1346, 2048,
};

// Where a character stands in the table; kCharacters when it is not there.
std::size_t indexOf(char32_t c) {
    // "A" is 0x41, so its index is 0x41 - 0x20 = 33, where kRegular holds 1401.
    if (c >= 0x20 && c < 0x7F) {
        return c - 0x20;
    }
    // U+00A0 lands on 95, right after "~". The control characters U+007F to U+009F match neither
    // range and end up as not held.
    if (c >= 0xA0 && c < 0x100) {
        return kAsciiCount + (c - 0xA0);
    }
    // The position in kPunctuation decides the entry, so its order must match the end of both
    // tables: U+2026 is at 6 and gives 95 + 96 + 6 = 197, the last entry.
    for (std::size_t i = 0; i < kPunctuation.size(); ++i) {
        if (kPunctuation[i] == c) {
            return kAsciiCount + kLatin1Count + i;
        }
    }
    // One past the last valid index, so a caller must test for it before reading a table.
    return kCharacters;
}

// Size 14 makes 2048 units 14 pixels, so the line height of 1901 + 483 = 2384 units comes to
// 16.296875 pixels. Nothing is rounded here.
double unitsToPx(double units, const Font& font) { return units / kFontUnitsPerEm * font.sizePx; }

}  // namespace

int advanceUnits(char32_t character, bool bold) {
    const std::size_t i = indexOf(character);
    // Zero can stand for "not held" because no entry in either table is zero; textWidthPx relies
    // on this.
    if (i == kCharacters) {
        return 0;
    }
    return bold ? kBold[i] : kRegular[i];
}

double ascentPx(const Font& font) { return unitsToPx(kAscentUnits, font); }
double descentPx(const Font& font) { return unitsToPx(kDescentUnits, font); }
double lineHeightPx(const Font& font) { return unitsToPx(kAscentUnits + kDescentUnits, font); }

double textWidthPx(std::string_view text, const Font& font) {
    const int wide = advanceUnits(U'M', font.bold);
    double units = 0.0;
    // The loop has no step of its own: the length of the character just read moves it on, so that
    // length must be at least 1 for the loop to end. An empty text skips the loop and is 0 wide.
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = utf8CharAt(text, at);
        at += c.length;
        const int advance = advanceUnits(c.code, font.bold);
        // "A" followed by a Greek letter, which the table lacks, adds 1401 + 1767 = 3168 units in
        // regular.
        units += advance > 0 ? advance : wide;
    }
    // Converted once, after summing whole units, so no rounding builds up from character to
    // character; the 3168 units at size 14 give 21.65625 pixels.
    return unitsToPx(units, font);
}

}  // namespace vantorel::picture
