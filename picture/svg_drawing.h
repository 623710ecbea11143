// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A drawing written as an SVG document with the program's XML writer: standard library only,
// the same bytes on every platform and in the page's module.

#include <string>

#include "core/result.h"
#include "picture/drawing.h"

namespace vantorel::picture {

// The fonts the SVG asks for: the drawing's own (the one its texts were measured in), then
// what a browser or viewer without it has.
inline constexpr const char* kSvgFontFamily = "DejaVu Sans, Verdana, Liberation Sans, Arial, sans-serif";

// The drawing as an SVG document (UTF-8) `widthPx` by `heightPx`, on a view box of the
// drawing's own size. Refused when a text cannot be written as XML (a control character).
Result<std::string> drawingSvg(const Drawing& drawing, int widthPx, int heightPx);

}  // namespace vantorel::picture
