// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How wide the picture's texts are, from the advance widths of the font it is drawn in
// (DejaVu Sans and DejaVu Sans Bold, fonts-dejavu-core), held here as a table: the picture is
// laid out with the same widths on every platform and in the page, whatever fonts the system
// that draws it has. Standard library only.

#include <string_view>

namespace vantorel::picture {

// A font of the picture: its size in pixels and whether it is bold.
struct Font {
    double sizePx = 14.0;
    bool bold = false;
};

// The font's ascent and descent, and their sum (the height of one line of text), pixels.
double ascentPx(const Font& font);
double descentPx(const Font& font);
double lineHeightPx(const Font& font);

// The width of `text` (UTF-8) set in `font`: the sum of its characters' advances, without
// kerning. A character the table does not hold counts as wide as "M"; a byte that is not
// UTF-8 counts as one such character.
double textWidthPx(std::string_view text, const Font& font);

// The advance of one character in the font's units (kFontUnitsPerEm to the em), as the table
// holds it; none for a character the table does not hold. For the test that compares the
// table with the font files.
inline constexpr double kFontUnitsPerEm = 2048;
int advanceUnits(char32_t character, bool bold);

}  // namespace vantorel::picture
