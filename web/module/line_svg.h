// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of a solved line as an SVG document, with the elements of the desktop picture
// (picture/line_picture.cpp) in the same places: the computed line, its centre, the
// whole-second points and the segment between them, the whole seconds around each end, a
// north arrow, a scale bar in feet and metres, the heading and the length, every point
// labelled with its text. Standard library only: the geometry is picture_geometry's, the
// layout picture_layout's; only the labels' sizes come from outside, measured where the
// fonts are (the browser).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geodesy/result.h"
#include "picture/picture_geometry.h"
#include "solver/line_solution.h"

namespace vantorel::web {

// The width and height of each point's label in the order of PicturePoint, pixels of the
// picture's 1200 by 900; none: estimated from the number of characters.
using LabelSizes = std::array<picture::LabelSize, picture::kPicturePoints>;

// The label sizes guessed from the texts' lengths, for a caller that cannot measure them.
LabelSizes estimatedLabelSizes(const LineTexts& texts);

// The SVG document (UTF-8), `widthPx` wide and three quarters of that high, drawn on a view
// box of 1200 by 900. `line` is a successful calculateLine; its texts give the captions.
// Titled "Vantorel finish line", or `lineName` before "finish line" when one is given.
// Refused when the whole-second texts are missing or malformed.
Result<std::string> lineSvg(const LineResult& line, const LabelSizes& labels, std::string_view lineName = {},
                            int widthPx = 1200);

}  // namespace vantorel::web
