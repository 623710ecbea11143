// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of a solved line (picture/line_drawing.h) painted with QPainter: the PNG, the
// window's picture, and the choice between the PNG and the SVG (picture/line_svg.h). Painting
// needs fonts, so a QGuiApplication must exist (any platform, the offscreen one included).

#include <QPainter>
#include <string>
#include <string_view>

#include "core/result.h"
#include "export/formats.h"
#include "picture/drawing.h"
#include "picture/line_drawing.h"
#include "picture/line_svg.h"
#include "solver/line_solution.h"

namespace vantorel::picture {

// Paints `drawing` on `painter` in the drawing's pixels, from (0, 0) to its width and height.
void paintDrawing(QPainter& painter, const Drawing& drawing);

// Paints lineDrawing(line, lineName) on `painter`; refused as lineDrawing refuses.
Result<void> drawLinePicture(QPainter& painter, const LineResult& line, std::string_view lineName = {});

// The picture as a PNG `widthPx` wide (kMinimumWidthPx to kMaximumWidthPx) and
// pictureHeightFor(widthPx) high.
Result<std::string> buildLinePng(const LineResult& line, int widthPx = kDefaultWidthPx, std::string_view lineName = {});

// Any drawing as a PNG `widthPx` (kMinimumWidthPx to kMaximumWidthPx) by `heightPx`, scaled
// from the drawing's own size.
Result<std::string> buildDrawingPng(const Drawing& drawing, int widthPx, int heightPx);

// The picture in `format` (ExportFormat::Svg or ExportFormat::Png); any other format is
// refused with a message.
Result<std::string> buildLinePicture(ExportFormat format, const LineResult& line, int widthPx = kDefaultWidthPx,
                                     std::string_view lineName = {});

}  // namespace vantorel::picture
