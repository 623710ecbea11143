// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/line_svg.h"

#include <utility>

#include "picture/line_drawing.h"
#include "picture/svg_drawing.h"

namespace vantorel::picture {

// Checks the width before anything is drawn, then builds the drawing and writes it as SVG at the
// height that goes with that width, passing on the first refusal it meets.
Result<std::string> buildLineSvg(const LineResult& line, int widthPx, std::string_view lineName) {
    if (Result<void> width = checkPictureWidth(widthPx); !width) {
        return std::move(width).refusal();
    }
    Result<Drawing> drawing = lineDrawing(line, lineName);
    if (!drawing) {
        return std::move(drawing).refusal();
    }
    return drawingSvg(*drawing, widthPx, pictureHeightFor(widthPx));
}

}  // namespace vantorel::picture
