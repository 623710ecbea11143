// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/module/line_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "export/number_text.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"
#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "geodesy/leading_number.h"
#include "picture/picture_layout.h"
#include "picture/picture_texts.h"
#include "solver/line_shapes.h"

namespace vantorel::web {

using namespace vantorel::picture;

namespace {

// The fonts of the desktop picture, then what a browser or viewer has.
constexpr std::string_view kFontFamily = "DejaVu Sans, Verdana, Liberation Sans, Arial, sans-serif";

// Where a line of text stands in a box, from a font's ascent and descent (DejaVu Sans': 0.93
// and 0.24 of its size), as Qt sets text aligned to the top, the middle or the bottom.
constexpr double kAscent = 0.93;
constexpr double kDescent = 0.24;

// Takes red, green and blue from the low 24 bits and drops anything above them. The seven
// characters, as in "#0000ff" for 0xff, and the closing zero fill the buffer exactly.
std::string colour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffffU));
    return text;
}

// A colour darker by `factor` per cent, as QColor::darker makes it: the HSV value divided,
// hue and saturation kept, so each channel scales by the same ratio.
std::uint32_t darker(std::uint32_t rgb, int factor) {
    const int r = static_cast<int>((rgb >> 16) & 0xff), g = static_cast<int>((rgb >> 8) & 0xff),
              b = static_cast<int>(rgb & 0xff);
    const int value = std::max({r, g, b});
    // Black has no ratio to keep, and the scaling below would divide by zero.
    if (value == 0) {
        return rgb;
    }
    // The division drops the fraction, while the channels are rounded. With a factor of 130, (200,
    // 100, 50) has the value 200, which becomes 20000 / 130 = 153; the channels become 153, 77
    // (from 76.5) and 38 (from 38.25). The factor must be at least 100, or a channel could pass
    // 255 and spill into its neighbour.
    const int newValue = value * 100 / factor;
    const auto scale = [&](int c) { return static_cast<std::uint32_t>(std::lround(c * double(newValue) / value)); };
    return (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

// A number of pixels in an attribute: two decimals, no trailing zeros.
std::string px(double value) {
    std::string text = fixedText(value, 2);
    // The decimal point stops this loop: "100.00" shrinks to "100." and then to "100". A text
    // without a point would lose the zeros of its whole part.
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative value such as -0.001 comes out as "-0.00" and is cut to "-0".
    return text == "-0" ? "0" : text;
}

// Writes SVG elements through one XmlWriter, in the order of the calls, which is also the painting
// order: later shapes cover earlier ones. The string given to the constructor must outlive the
// object.
class Svg {
   public:
    explicit Svg(std::string& out) : xml_(out) {}

    XmlWriter& xml() { return xml_; }

    // Leaves the element open, so that the caller can add attributes, then text or children.
    // Attributes have to come before any content, and the element must be closed afterwards.
    void start(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> attributes) {
        xml_.writeStartElement(name);
        for (const auto& [key, value] : attributes) {
            xml_.writeAttribute(key, value);
        }
    }
    void element(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> attributes) {
        start(name, attributes);
        xml_.writeEndElement();
    }
    void line(const PixelPoint& a, const PixelPoint& b, const std::string& stroke, double width,
              std::string_view extra = {}, std::string_view extraValue = {}) {
        start("line", {{"x1", px(a.x)},
                       {"y1", px(a.y)},
                       {"x2", px(b.x)},
                       {"y2", px(b.y)},
                       {"stroke", stroke},
                       {"stroke-width", px(width)}});
        // Room for one more attribute, such as a dash pattern or a line cap; an empty name leaves
        // it out.
        if (!extra.empty()) {
            xml_.writeAttribute(extra, extraValue);
        }
        xml_.writeEndElement();
    }
    // One line of text in a box, to its left or centred, set at the top, the middle or the
    // bottom of it.
    enum class Vertical { Top, Middle, Bottom };
    // SVG places text by its baseline, so the box is turned into one. In a box at y 0 with a
    // height of 20, text of size 14 set in the middle gets 10 + 0.345 * 14 = 14.83. The box
    // neither clips nor wraps: longer text runs past its right edge, and the width counts only for
    // centred text.
    void text(const PixelRect& box, std::string_view content, double sizePx, bool bold, const std::string& fill,
              Vertical vertical, bool centred = false) {
        double baseline = box.y + kAscent * sizePx;
        if (vertical == Vertical::Middle) {
            baseline = box.y + box.height / 2.0 + (kAscent - kDescent) / 2.0 * sizePx;
        } else if (vertical == Vertical::Bottom) {
            baseline = box.bottom() - kDescent * sizePx;
        }
        start("text", {{"x", px(centred ? box.x + box.width / 2.0 : box.x)},
                       {"y", px(baseline)},
                       {"font-size", px(sizePx)},
                       {"fill", fill}});
        if (bold) {
            xml_.writeAttribute("font-weight", "bold");
        }
        if (centred) {
            xml_.writeAttribute("text-anchor", "middle");
        }
        xml_.writeCharacters(content);
        xml_.writeEndElement();
    }
    void end() { xml_.writeEndElement(); }

   private:
    XmlWriter xml_;
};

// The grid of whole seconds around one end, faintly, and the four whole-second positions
// that enclose it; false (and nothing drawn) when the lines would be too close to see.
bool drawSecondGrid(Svg& svg, const GeoPoint& end, const GeoPoint& centre, const PixelFrame& frame) {
    const auto lats = wholeSecondsAround(end.lat);
    const auto lons = wholeSecondsAround(end.lon);
    // Whole seconds go through the same frame as the points of the line, so the grid has the
    // picture's scale.
    const auto at = [&](std::int64_t lat, std::int64_t lon) {
        return frame.toPixels(projectFeet({secondsToRadians(lat), secondsToRadians(lon)}, centre));
    };
    const auto distance = [](const PixelPoint& a, const PixelPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // Both sides of the cell around the end are measured, because a second of longitude gets
    // shorter towards the poles while one of latitude hardly changes. The test comes before any
    // drawing, so a refused grid leaves nothing behind.
    if (distance(at(lats[1], lons[1]), at(lats[2], lons[1])) < kFinestGridPx ||
        distance(at(lats[1], lons[1]), at(lats[1], lons[2])) < kFinestGridPx) {
        return false;
    }
    const std::string grid = colour(kGridRgb);
    // Each grid line is one straight stroke between the outermost seconds of the other axis, so it
    // runs beyond the cell that encloses the end.
    for (const std::int64_t lat : lats) {
        svg.line(at(lat, lons.front()), at(lat, lons.back()), grid, 1.0, "stroke-dasharray", "4 2");
    }
    for (const std::int64_t lon : lons) {
        svg.line(at(lats.front(), lon), at(lats.back(), lon), grid, 1.0, "stroke-dasharray", "4 2");
    }
    // Entries 1 and 2 of each axis are the seconds on either side of the end; their four pairs are
    // the corners of its cell.
    for (std::size_t i = 1; i <= 2; ++i) {
        for (std::size_t j = 1; j <= 2; ++j) {
            const PixelPoint p = at(lats[i], lons[j]);
            svg.element("circle", {{"cx", px(p.x)},
                                   {"cy", px(p.y)},
                                   {"r", "3"},
                                   {"fill", "none"},
                                   {"stroke", colour(darker(kGridRgb, 130))},
                                   {"stroke-width", "1"}});
        }
    }
    return true;
}

// The arrow is not turned to suit the line: it relies on the projection having north straight up.
// Its tip lies at 30 - 4 = 26 pixels below the top of its area, just where the box of the letter N
// ends.
void drawNorthArrow(Svg& svg) {
    const double x = kNorthArrow.x + kNorthArrow.width / 2.0;
    const double top = kNorthArrow.y + 30;
    const double bottom = kNorthArrow.bottom() - 4;
    const std::string ink = colour(kTextRgb);
    svg.line({x, top}, {x, bottom}, ink, 2.0);
    svg.element("polygon", {{"points", px(x) + "," + px(top - 4) + " " + px(x - 9) + "," + px(top + 18) + " " +
                                           px(x + 9) + "," + px(top + 18)},
                            {"fill", ink},
                            {"stroke", ink},
                            {"stroke-width", "2"},
                            {"stroke-linejoin", "bevel"}});
    svg.text({kNorthArrow.x, kNorthArrow.y, kNorthArrow.width, 26}, "N", 20, true, ink, Svg::Vertical::Middle, true);
}

void drawScaleBar(Svg& svg, const PixelFrame& frame) {
    const ScaleBar bar = scaleBarFor(frame.pixelsPerFoot, kScaleBarMaxPx);
    const double x = kScaleBand.x + 8;
    const double y = kScaleBand.y + 44;
    const std::string ink = colour(kTextRgb);
    // Feet above the bar, metres below, both from the same left end.
    svg.line({x, y}, {x + std::max(bar.feetPx, bar.metresPx), y}, ink, 2.0);
    // The left tick crosses the bar because both scales start there; the other two ticks stay on
    // their own side, feet upwards and metres downwards.
    svg.line({x, y - 10}, {x, y + 10}, ink, 2.0);
    svg.line({x + bar.feetPx, y - 10}, {x + bar.feetPx, y}, ink, 2.0);
    svg.line({x + bar.metresPx, y}, {x + bar.metresPx, y + 10}, ink, 2.0);
    // A bar of exactly kMetresPerKm already reads in kilometres.
    const std::string metres =
        bar.metres >= kMetresPerKm ? scaleText(bar.metres / kMetresPerKm, "km") : scaleText(bar.metres, "m");
    svg.text({x + bar.feetPx + 6, y - 26, 160, 20}, scaleText(bar.feet, "ft"), 14, false, ink, Svg::Vertical::Middle);
    svg.text({x + bar.metresPx + 6, y + 4, 160, 20}, metres, 14, false, ink, Svg::Vertical::Middle);
}

// The three rows stay in place whether or not the grids were drawn; only the last text changes, so
// that a missing grid is explained.
void drawLegend(Svg& svg, bool gridShown) {
    const double x = kLegendBand.x + 8;
    double y = kLegendBand.y + 18;
    const auto row = [&](std::uint32_t rgb, double width, bool dashed, std::string_view text) {
        // A solid row passes an empty attribute name, which line() skips.
        svg.line({x, y}, {x + 34, y}, colour(rgb), width, dashed ? "stroke-dasharray" : "", dashed ? "4 2" : "");
        svg.text({x + 44, y - 10, kLegendBand.width - 56, 20}, text, 14, false, colour(kTextRgb),
                 Svg::Vertical::Middle);
        // The rows share y by reference, so the order of the calls is their order on the page: 18,
        // 44 and 70 pixels below the top of the band.
        y += 26;
    };
    row(kLineRgb, 2.0, false, "computed line, endpoint 1 to endpoint 2");
    row(kSecondRgb, 4.0, false, "whole-second points and the segment the airspace file holds");
    row(kGridRgb, 1.0, true,
        gridShown ? "whole seconds around each end" : "whole seconds around each end: too fine to show at this scale");
}

std::string both(const std::string& lat, const std::string& lon) { return lat + " " + lon; }

// The order must be that of PicturePoint and kPointNames, since all three are used with the same
// index.
std::array<std::string, kPicturePoints> labelTexts(const LineTexts& t) {
    return {both(t.Elat1, t.Elon1), both(t.CenterLat, t.CenterLon), both(t.Elat2, t.Elon2), both(t.NSlat1, t.NSlon1),
            both(t.NSlat2, t.NSlon2)};
}

// Characters of a UTF-8 text (the degree sign and the quotes count once).
double characters(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped: a digit and a degree sign
    // take three bytes but count as two.
    return static_cast<double>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Gives label sizes without measuring a font, in the order of PicturePoint that lineSvg expects.
// The wider of the name and the coordinates decides: 20 characters of size 14 take 20 * 0.62 * 14
// = 173.6, rounded up to 174, and 186 with the margins.
LabelSizes estimatedLabelSizes(const LineTexts& texts) {
    const auto labels = labelTexts(texts);
    LabelSizes sizes;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        // DejaVu Sans' mean advance, a little over six tenths of the size (bold: seven).
        const double width =
            std::max(characters(kPointNames[i]) * 0.7 * kLabelNamePx, characters(labels[i]) * 0.62 * kLabelTextPx);
        // The 12 pixels are the side margins of 6 each that lineSvg leaves. Of the 8 in height, 6
        // are its margins above and below, and 2 keep the two lines of text apart.
        sizes[i] = {std::ceil(width) + 12.0, std::ceil((kAscent + kDescent) * (kLabelNamePx + kLabelTextPx)) + 8.0};
    }
    return sizes;
}

// Draws from back to front: ground, grids, lines, markers, captions and, last, the labels.
// Everything is placed in layout units; widthPx sets only the outer size, and the viewBox does the
// scaling. The labels must be in the order of PicturePoint. A line without its five points is
// refused before anything is written.
Result<std::string> lineSvg(const LineResult& line, const LabelSizes& labels, std::string_view lineName, int widthPx) {
    const std::optional<FivePoints> points = fivePointsOf(line);
    if (!points) {
        return refused(std::string(kNoWholeSecondPoints));
    }
    const auto feet = projectFivePoints(*points);
    const PixelFrame frame = fitFrame(feet, kPlotArea, 1.0);
    std::array<PixelPoint, kPicturePoints> at;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        at[i] = frame.toPixels(feet[i]);
    }
    const auto point = [&](PicturePoint p) { return at[static_cast<std::size_t>(p)]; };
    const GeoPoint& centre = (*points)[static_cast<std::size_t>(PicturePoint::Center)];
    const std::string lineInk = colour(kLineRgb);
    const std::string secondInk = colour(kSecondRgb);
    const std::string ink = colour(kTextRgb);

    // The writer fills this string, so it is declared first and outlives the writer.
    std::string out;
    Svg svg(out);
    svg.xml().writeStartDocument();
    // The height follows the width in the layout's proportions, rounded to a whole pixel: with a
    // layout of 4 to 3, a width of 800 would give 600.
    svg.start("svg",
              {{"width", std::to_string(widthPx)},
               {"height", std::to_string(static_cast<int>(std::lround(widthPx * kLayoutHeightPx / kLayoutWidthPx)))},
               {"viewBox", "0 0 " + px(kLayoutWidthPx) + " " + px(kLayoutHeightPx)}});
    // Without this namespace a viewer that opens the file by itself sees plain XML and no picture.
    // It belongs to the root's start tag, so it has to come before the first child.
    svg.xml().writeDefaultNamespace("http://www.w3.org/2000/svg");
    // Set once on the root; the text elements inherit it.
    svg.xml().writeAttribute("font-family", std::string(kFontFamily));
    // The caption's two blanks after its comma stay two, as the desktop picture sets them.
    svg.xml().writeAttribute("xml:space", "preserve");
    const std::string title = pictureTitle(lineName);
    svg.xml().writeTextElement("title", title);
    svg.xml().writeTextElement("desc", "The solved line, its centre and its whole-second endpoints");
    // SVG has no ground of its own, and the page behind would show through.
    svg.element("rect", {{"width", px(kLayoutWidthPx)}, {"height", px(kLayoutHeightPx)}, {"fill", "#ffffff"}});

    // The grids stay between the title and the scale bar.
    svg.start("clipPath", {{"id", "plot"}});
    svg.element("rect", {{"x", "0"},
                         {"y", px(kTitleBand.bottom())},
                         {"width", px(kLayoutWidthPx)},
                         {"height", px(kScaleBand.y - kTitleBand.bottom())}});
    svg.end();
    svg.start("g", {{"clip-path", "url(#plot)"}});
    // Both calls stand on their own, so that a grid too fine at one end does not keep the other
    // from being drawn. The legend later calls the grids shown only if both are.
    const bool grid1 = drawSecondGrid(svg, line.solution().Endpoint1, centre, frame);
    const bool grid2 = drawSecondGrid(svg, line.solution().Endpoint2, centre, frame);
    svg.end();

    // The whole-second segment under the computed line, wider, so that both show where they
    // run together.
    svg.line(point(PicturePoint::Nearest1), point(PicturePoint::Nearest2), secondInk, 5.0, "stroke-linecap", "round");
    svg.line(point(PicturePoint::Endpoint1), point(PicturePoint::Endpoint2), lineInk, 2.0, "stroke-linecap", "round");
    for (const PicturePoint p : {PicturePoint::Endpoint1, PicturePoint::Endpoint2}) {
        svg.element("circle", {{"cx", px(point(p).x)},
                               {"cy", px(point(p).y)},
                               {"r", "5"},
                               {"fill", lineInk},
                               {"stroke", lineInk},
                               {"stroke-width", "1.5"}});
    }
    // The centre hollow, so that the line shows through it, with a cross.
    const PixelPoint c = point(PicturePoint::Center);
    svg.element(
        "circle",
        {{"cx", px(c.x)}, {"cy", px(c.y)}, {"r", "7"}, {"fill", "none"}, {"stroke", lineInk}, {"stroke-width", "1.5"}});
    // The arms of the cross reach 9 pixels from the centre, 2 beyond the circle's radius of 7.
    svg.line({c.x - 9, c.y}, {c.x + 9, c.y}, lineInk, 1.5);
    svg.line({c.x, c.y - 9}, {c.x, c.y + 9}, lineInk, 1.5);
    for (const PicturePoint p : {PicturePoint::Nearest1, PicturePoint::Nearest2}) {
        // A rect is placed by its top left corner, so half its side of 8 is taken off to centre it
        // on the point.
        svg.element("rect", {{"x", px(point(p).x - 4)},
                             {"y", px(point(p).y - 4)},
                             {"width", "8"},
                             {"height", "8"},
                             {"fill", secondInk},
                             {"stroke", colour(darker(kSecondRgb, 120))},
                             {"stroke-width", "1"}});
    }

    svg.text({20, 8, 1080, 30}, title, 22, true, ink, Svg::Vertical::Middle);
    // With the baseline rule of text(), the title stands at 30.59 and this line at 53.52, about 23
    // pixels below it.
    svg.text({20, 36, 1080, 24}, headingCaption(line.texts.FTdir) + ",  " + lengthCaption(line.texts.Lwidth), 16, false,
             ink, Svg::Vertical::Middle);
    drawNorthArrow(svg);
    drawScaleBar(svg, frame);
    drawLegend(svg, grid1 && grid2);

    // Areas that the placing of the labels has to take into account, so that captions, arrow,
    // scale and legend stay readable.
    std::vector<PixelRect> obstacles{kTitleBand, kNorthArrow, kScaleBand, kLegendBand};
    for (const auto& [a, b] : {std::pair{PicturePoint::Endpoint1, PicturePoint::Endpoint2},
                               std::pair{PicturePoint::Nearest1, PicturePoint::Nearest2}}) {
        // A slanting line is passed as a row of small squares, because one rectangle around it
        // would also block the free space on both sides.
        const auto squares = segmentObstacles(point(a), point(b), 4.0, 4.0);
        obstacles.insert(obstacles.end(), squares.begin(), squares.end());
    }
    std::array<PixelPoint, kPicturePoints> anchors;
    std::array<LabelSize, kPicturePoints> sizes;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        // From here on anchors, sizes and the placed boxes follow the placing order, not that of
        // PicturePoint; kLabelPlacingOrder[i] leads back to the point.
        anchors[i] = at[kLabelPlacingOrder[i]];
        sizes[i] = labels[kLabelPlacingOrder[i]];
    }
    const std::vector<PixelRect> rects = placeLabels(anchors, sizes, kPictureBounds, obstacles, kLabelMarkerPx);
    const auto texts = labelTexts(line.texts);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const std::size_t which = kLabelPlacingOrder[i];
        // This comparison needs the two whole-second points to be the last of PicturePoint.
        const std::string& labelInk = which >= static_cast<std::size_t>(PicturePoint::Nearest1) ? secondInk : lineInk;
        const PixelRect& box = rects[i];
        const PixelPoint& anchor = anchors[i];
        // A leader from the point to the nearest spot of the label, when the label stands off.
        const PixelPoint nearest{std::clamp(anchor.x, box.x, box.right()), std::clamp(anchor.y, box.y, box.bottom())};
        // For an anchor at (100, 100) and a box from (120, 90) to (200, 130), the nearest spot is
        // (120, 100), 20 pixels away, so a leader is drawn. An anchor inside the box is its own
        // nearest spot and gets none.
        if (std::hypot(nearest.x - anchor.x, nearest.y - anchor.y) > 9.0) {
            svg.line(anchor, nearest, labelInk, 1.0);
        }
        // Painted after the leader and before the texts; the nearly opaque white keeps them
        // readable over grid lines.
        svg.element("rect", {{"x", px(box.x)},
                             {"y", px(box.y)},
                             {"width", px(box.width)},
                             {"height", px(box.height)},
                             {"rx", "4"},
                             {"fill", "#ffffff"},
                             {"fill-opacity", "0.92"},
                             {"stroke", labelInk},
                             {"stroke-width", "1"}});
        // These margins must fit the padding in estimatedLabelSizes, or the texts would touch the
        // border.
        const PixelRect inner{box.x + 6, box.y + 3, box.width - 12, box.height - 6};
        // The name hangs from the top and the coordinates stand on the bottom, so a taller label
        // only widens the gap between them.
        svg.text(inner, kPointNames[which], kLabelNamePx, true, labelInk, Svg::Vertical::Top);
        svg.text(inner, texts[which], kLabelTextPx, false, ink, Svg::Vertical::Bottom);
    }
    // The root element has no end() of its own; ending the document closes it.
    svg.xml().writeEndDocument();
    // The calls above are not checked one by one. The writer's status is read once here, and a
    // failure gives a refusal with its reason instead of a broken picture.
    if (!svg.xml().status()) {
        return refused("the picture could not be written: " + svg.xml().status().refusal().message);
    }
    return out;
}

}  // namespace vantorel::web
