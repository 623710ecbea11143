// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of a solved line as an SVG document: lineDrawing written by the SVG back end.
// Standard library only: `vantorel-cli export --format svg`, the window's Export As and the
// page's module write these bytes.

#include <string>
#include <string_view>

#include "core/result.h"
#include "picture/picture_layout.h"
#include "solver/line_solution.h"

namespace vantorel::picture {

// The SVG document (UTF-8) of lineDrawing(line, lineName), `widthPx` wide and
// pictureHeightFor(widthPx) high. Refused as lineDrawing and checkPictureWidth refuse.
Result<std::string> buildLineSvg(const LineResult& line, int widthPx = kDefaultWidthPx, std::string_view lineName = {});

}  // namespace vantorel::picture
