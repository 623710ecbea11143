// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture as a list of shapes in its own pixels (x to the right, y down): lines, polylines, circles,
// rectangles, polygons and lines of text, each with its colours, some of them clipped to a
// rectangle. It says what is drawn and where, once; each back end draws it as it is (SVG with
// the program's XML writer, PNG and the window with QPainter). Standard library only.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "picture/font_widths.h"
#include "picture/picture_geometry.h"

namespace vantorel::picture {

// How the ends of a stroke look, and its corners.
enum class Cap { Butt, Round };
enum class Join { Miter, Bevel };

// A dashed stroke: kDashPx drawn, kGapPx left out.
inline constexpr double kDashPx = 4.0;
inline constexpr double kGapPx = 2.0;

struct Stroke {
    std::uint32_t rgb = 0;  // 0xRRGGBB
    double widthPx = 1.0;
    bool dashed = false;
    Cap cap = Cap::Butt;
    Join join = Join::Miter;
};

struct Fill {
    std::uint32_t rgb = 0;
    double opacity = 1.0;  // 0 to 1
};

struct LineShape {
    PixelPoint from;
    PixelPoint to;
    Stroke stroke;
};

// Points joined in order by one stroke, not closed and not filled.
struct PolylineShape {
    std::vector<PixelPoint> points;
    Stroke stroke;
};

struct CircleShape {
    PixelPoint centre;
    double radiusPx = 1.0;
    std::optional<Stroke> stroke;
    std::optional<Fill> fill;
};

struct RectShape {
    PixelRect rect;
    double cornerPx = 0.0;  // the radius of rounded corners
    std::optional<Stroke> stroke;
    std::optional<Fill> fill;
};

// One or more closed rings; a ring inside another is a hole in it (even-odd filling).
struct PolygonShape {
    std::vector<std::vector<PixelPoint>> rings;
    std::optional<Stroke> stroke;
    std::optional<Fill> fill;
};

// One line of text standing on its baseline, from `at` to the right or centred on it.
enum class Anchor { Start, Middle };
struct TextShape {
    PixelPoint at;
    std::string text;  // UTF-8
    Font font;
    std::uint32_t rgb = 0;
    Anchor anchor = Anchor::Start;
};

using Shape = std::variant<LineShape, PolylineShape, CircleShape, RectShape, PolygonShape, TextShape>;

// Shapes drawn in order, all clipped to `clip` when it is given.
struct ShapeGroup {
    std::optional<PixelRect> clip;
    std::vector<Shape> shapes;
};

struct Drawing {
    double widthPx = 0.0;
    double heightPx = 0.0;
    std::uint32_t backgroundRgb = 0xffffff;
    // What the picture is, in words: the SVG's title and description.
    std::string title;
    std::string description;
    std::vector<ShapeGroup> groups;

    // Adds a shape after the others, in the group begun last.
    void add(Shape shape);
    // The shapes added from now on are clipped to `rect`, or to nothing.
    void clipTo(const PixelRect& rect);
    void unclipped();
};

// One line of text in a box as a box aligns it: at its left or centred, at the box's top, its
// middle or its bottom (the font's ascent and descent decide where its baseline stands).
enum class Vertical { Top, Middle, Bottom };
TextShape textInBox(const PixelRect& box, std::string text, const Font& font, std::uint32_t rgb, Vertical vertical,
                    Anchor anchor = Anchor::Start);

// A colour darker by `percent` (above 100): its HSV value divided by percent / 100, hue and
// saturation kept.
std::uint32_t darker(std::uint32_t rgb, int percent);

}  // namespace vantorel::picture
