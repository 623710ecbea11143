// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of a solved line, described once: the computed line, its centre, the
// whole-second points and the segment between them, the whole seconds around each end, a
// north arrow, a scale bar in feet and metres, the heading and the length, every point
// labelled with its text, and a locator: the world with the centre marked and the sentence
// that says which country or sea holds it. The SVG (picture/line_svg.h) and the PNG and the window's picture
// (picture/line_picture.h) are this drawing. Standard library only.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "picture/drawing.h"
#include "picture/picture_layout.h"
#include "solver/line_solution.h"

namespace vantorel::picture {

// The drawing of `line` (a successful calculateLine; its texts give the captions, the heading
// and the length as Calculate read them), kPictureWidthPx by kPictureHeightPx, titled
// "Vantorel finish line", or `lineName` before " finish line" when one is given. Refused
// when the whole-second texts are missing or malformed.
Result<Drawing> lineDrawing(const LineResult& line, std::string_view lineName = {});

// The size of a point's label: its name in kLabelNameFont above its text in kLabelTextFont,
// with the label's margins.
LabelSize labelSize(std::string_view name, std::string_view text);

// A picture's width refused unless it is kMinimumWidthPx to kMaximumWidthPx.
Result<void> checkPictureWidth(int widthPx);

// A width in pixels as typed for an option: the whole text one whole number from
// kMinimumWidthPx to kMaximumWidthPx; refused otherwise ("Picture width: "5" is not a
// width; give a whole number of pixels from 200 to 10000.").
Result<int> readWidthPx(const std::string& text);

}  // namespace vantorel::picture
