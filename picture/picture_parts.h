// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts that the line's picture and the check's picture both draw, each at its own size:
// a north arrow and a scale bar in feet and metres. Standard library only.

#include "picture/drawing.h"
#include "picture/picture_geometry.h"

namespace vantorel::picture {

// A north arrow: a shaft of 2 px from `top` down to `bottom` at `x`, a filled head from its
// tip 4 px above `top` to its base `headBasePx` below `top`, twice `headHalfWidthPx` wide,
// outlined at `headStrokePx`, and "N" in `font` in the middle of `labelBox`.
struct NorthArrow {
    double x = 0.0, top = 0.0, bottom = 0.0;
    double headHalfWidthPx = 0.0, headBasePx = 0.0, headStrokePx = 0.0;
    PixelRect labelBox;
    Font font;
};
void drawNorthArrow(Drawing& drawing, const NorthArrow& arrow);

// A scale bar from `left`: a bar of 2 px as long as the longer of its feet and metres, a tick
// `tickPx` long at its left end both ways, one up at the feet's end and one down at the
// metres' end, each labelled (in boxes `labelWidthPx` by `labelHeightPx`, in `font`) beside
// its tick, the feet `feetLabelRisePx` above the bar, the metres (or km) 4 px below it.
struct ScaleBarLook {
    double tickPx = 0.0;
    double labelWidthPx = 0.0, labelHeightPx = 0.0, feetLabelRisePx = 0.0;
    Font font;
};
void drawScaleBar(Drawing& drawing, const PixelPoint& left, const ScaleBar& bar, const ScaleBarLook& look);

}  // namespace vantorel::picture
