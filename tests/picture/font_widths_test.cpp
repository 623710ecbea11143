// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's table of advance widths against the font files it was taken from (Debian's
// fonts-dejavu-core, read by Qt's font engine), and the widths of texts from it.

#include "picture/font_widths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRawFont>
#include <vector>

namespace {

using vantorel::picture::advanceUnits;
using vantorel::picture::Font;
using vantorel::picture::kFontUnitsPerEm;
using vantorel::picture::lineHeightPx;
using vantorel::picture::textWidthPx;

std::vector<char32_t> tableCharacters() {
    std::vector<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        characters.push_back(c);
    }
    for (char32_t c = 0xA0; c < 0x100; ++c) {
        characters.push_back(c);
    }
    for (const char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026}) {
        characters.push_back(c);
    }
    return characters;
}

TEST(FontWidths, TheTableHoldsTheFontFilesAdvances) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "font_widths_test";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    for (const auto& [path, bold] : {std::pair{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
                                     std::pair{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true}}) {
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(path))) << path << " (fonts-dejavu-core) is missing";
        // At a pixel size of one em in font units, unhinted, an advance is the font's own number.
        const QRawFont font(QString::fromLatin1(path), kFontUnitsPerEm, QFont::PreferNoHinting);
        ASSERT_TRUE(font.isValid()) << path;
        EXPECT_EQ(font.unitsPerEm(), kFontUnitsPerEm);
        EXPECT_DOUBLE_EQ((font.ascent() + font.descent()) / kFontUnitsPerEm, lineHeightPx(Font{1.0, bold}));
        for (const char32_t c : tableCharacters()) {
            const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
            ASSERT_EQ(glyphs.size(), 1);
            const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
            EXPECT_EQ(advanceUnits(c, bold), advances.front().x()) << path << " U+" << std::hex << std::uint32_t{c};
        }
    }
}

TEST(FontWidths, TextWidthsAddTheAdvances) {
    const Font regular{15, false};
    // "N" 1532, "4" 1303, ":" 690 units of 2048.
    EXPECT_DOUBLE_EQ(textWidthPx("N4:", regular), (1532.0 + 1303.0 + 690.0) / 2048.0 * 15.0);
    EXPECT_DOUBLE_EQ(textWidthPx("", regular), 0.0);
    // Bold is wider; the degree sign and the curly quotes are in the table.
    EXPECT_GT(textWidthPx("Center", Font{15, true}), textWidthPx("Center", regular));
    EXPECT_DOUBLE_EQ(textWidthPx("\u00B0", regular), 1024.0 / 2048.0 * 15.0);
    EXPECT_DOUBLE_EQ(textWidthPx("\u201C\u201D", regular), 2.0 * 1061.0 / 2048.0 * 15.0);
    // A character the table does not hold, and a byte that is not UTF-8, count as an "M".
    EXPECT_DOUBLE_EQ(textWidthPx("\u4E2D", regular), textWidthPx("M", regular));
    EXPECT_DOUBLE_EQ(textWidthPx("\xFF", regular), textWidthPx("M", regular));
    EXPECT_EQ(advanceUnits(0x4E2D, false), 0);
}

}  // namespace
