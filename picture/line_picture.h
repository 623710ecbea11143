// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture of a solved line: the computed line, its centre, the whole-second points and the
// segment between them, the whole seconds around each end, a north arrow, a scale bar, the
// heading and the length, every point labelled with its text. Painted with QPainter, written
// as SVG or PNG. Painting needs fonts, so a QGuiApplication must exist (any platform, the
// offscreen one included).

#include <QByteArray>
#include <QPainter>
#include <QString>
#include <optional>
#include <string>

#include "export/formats.h"
#include "geodesy/result.h"
#include "solver/line_solution.h"

namespace vantorel::picture {

// The picture is laid out on this many logical pixels; a PNG of another width is the same
// picture scaled, its height in the same proportion.
inline constexpr int kLogicalWidthPx = 1200;
inline constexpr int kLogicalHeightPx = 900;

// Widths that a PNG may have, pixels: below this the labels are not legible; above it the
// image would need hundreds of megabytes.
inline constexpr int kMinimumWidthPx = 200;
inline constexpr int kMaximumWidthPx = 10000;
inline constexpr int kDefaultWidthPx = 1200;

// The height of a PNG `widthPx` wide.
int pictureHeightFor(int widthPx);

// Paints the picture of `line` (a successful calculateLine of `input`), titled by the line's
// name when it has one, on `painter`, in
// logical pixels from (0, 0) to (kLogicalWidthPx, kLogicalHeightPx). Returns an error
// refusal instead when the line's whole-second texts are missing or malformed.
Result<void> drawLinePicture(QPainter& painter, const LineResult& line, const LineInput& input,
                             std::string_view lineName = {});

// A width in pixels as typed for an option: the whole text one whole number from
// kMinimumWidthPx to kMaximumWidthPx; refused otherwise ("Picture width: "5" is not a
// width; give a whole number of pixels from 200 to 10000.").
Result<int> readWidthPx(const std::string& text);

// Whether this build writes SVG pictures: the Windows build has no Qt Svg and writes PNG only.
constexpr bool kCanWriteSvg = VANTOREL_HAVE_SVG != 0;

// The message for an SVG picture asked of a build that writes none.
inline constexpr const char* kNoSvgMessage =
    "this build writes no SVG pictures (the Windows build has no Qt Svg): use --format png";

// The picture as an SVG document (UTF-8) whose size is `widthPx` by pictureHeightFor(widthPx),
// drawn on a view box of kLogicalWidthPx by kLogicalHeightPx. Without kCanWriteSvg, no bytes
// bytes: refused with kNoSvgMessage.
Result<std::string> buildLineSvg(const LineResult& line, const LineInput& input, int widthPx = kDefaultWidthPx,
                                 std::string_view lineName = {});

// The picture as a PNG `widthPx` wide (kMinimumWidthPx to kMaximumWidthPx).
Result<std::string> buildLinePng(const LineResult& line, const LineInput& input, int widthPx = kDefaultWidthPx,
                                 std::string_view lineName = {});

// The picture in `format` (ExportFormat::Svg or ExportFormat::Png); any other format is
// refused with a message.
Result<std::string> buildLinePicture(ExportFormat format, const LineResult& line, const LineInput& input,
                                     int widthPx = kDefaultWidthPx, std::string_view lineName = {});

}  // namespace vantorel::picture
