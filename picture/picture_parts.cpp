// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_parts.h"

#include <algorithm>
#include <string>

#include "geodesy/constants.h"
#include "picture/picture_layout.h"
#include "picture/picture_texts.h"

namespace vantorel::picture {

// Adds a north arrow or a scale bar to a drawing as lines, a polygon and texts, placed by the
// sizes that the caller passes in. Shapes are only appended, so the order of the calls is the
// order in the drawing.
void drawNorthArrow(Drawing& drawing, const NorthArrow& a) {
    drawing.add(LineShape{{a.x, a.top}, {a.x, a.bottom}, Stroke{kTextRgb, 2.0}});
    const double base = a.top + a.headBasePx;
    // The bevel join cuts the outline's corners short; a miter would carry the narrow tip further
    // up.
    drawing.add(PolygonShape{{{{a.x, a.top - 4}, {a.x - a.headHalfWidthPx, base}, {a.x + a.headHalfWidthPx, base}}},
                             Stroke{kTextRgb, a.headStrokePx, false, Cap::Butt, Join::Bevel},
                             Fill{kTextRgb}});
    drawing.add(textInBox(a.labelBox, "N", a.font, kTextRgb, Vertical::Middle, Anchor::Middle));
}

void drawScaleBar(Drawing& drawing, const PixelPoint& left, const ScaleBar& bar, const ScaleBarLook& look) {
    const double x = left.x;
    const double y = left.y;
    const Stroke ink{kTextRgb, 2.0};
    // One bar serves both units: with feet at 200 px and metres at 131 px it is 200 px long, and
    // the metres' tick falls inside it.
    drawing.add(LineShape{{x, y}, {x + std::max(bar.feetPx, bar.metresPx), y}, ink});
    drawing.add(LineShape{{x, y - look.tickPx}, {x, y + look.tickPx}, ink});
    drawing.add(LineShape{{x + bar.feetPx, y - look.tickPx}, {x + bar.feetPx, y}, ink});
    drawing.add(LineShape{{x + bar.metresPx, y}, {x + bar.metresPx, y + look.tickPx}, ink});
    // From 1000 metres on the label changes to km, so 2000 reads "2 km" while 500 stays "500 m".
    const std::string metres =
        bar.metres >= kMetresPerKm ? scaleText(bar.metres / kMetresPerKm, "km") : scaleText(bar.metres, "m");
    drawing.add(textInBox({x + bar.feetPx + 6, y - look.feetLabelRisePx, look.labelWidthPx, look.labelHeightPx},
                          scaleText(bar.feet, "ft"), look.font, kTextRgb, Vertical::Middle));
    drawing.add(textInBox({x + bar.metresPx + 6, y + 4, look.labelWidthPx, look.labelHeightPx}, metres, look.font,
                          kTextRgb, Vertical::Middle));
}

}  // namespace vantorel::picture
