// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/svg_drawing.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "export/number_text.h"
#include "export/xml_writer.h"

namespace vantorel::picture {

namespace {

// Turns a drawing into the text of an SVG document. drawingSvg hands a string to SvgWriter, whose
// write puts down the root element, the background and then the groups in their order, so that
// later shapes cover earlier ones. Each shape reaches the writeShape overload for its type through
// std::visit. An element's attributes have to be written before its text or children, so the
// overloads open, paint and then close.
std::string colour(std::uint32_t rgb) {
    // Room for "#", six hex digits and the closing null; the mask keeps a larger value from
    // needing more.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffffU));
    return text;
}

// A number of pixels in an attribute: two decimals, no trailing zeros.
std::string px(double value) {
    std::string text = fixedText(value, 2);
    // The two decimals guarantee a full stop that ends this loop: "100.00" shrinks to "100." and
    // then "100", never to "1".
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    // A value such as -0.001 can round to "-0.00" and be trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string points(const std::vector<PixelPoint>& ring) {
    std::string text;
    for (const PixelPoint& p : ring) {
        if (!text.empty()) {
            text += ' ';
        }
        // Two points (1, 2) and (3.5, 4) give "1,2 3.5,4", a form that both a points attribute and
        // path data accept.
        text += px(p.x) + ',' + px(p.y);
    }
    return text;
}

class SvgWriter {
   public:
    explicit SvgWriter(std::string& out) : xml_(out) {}

    void write(const Drawing& drawing, int widthPx, int heightPx) {
        xml_.writeStartDocument();
        xml_.writeStartElement("svg");
        xml_.writeAttribute("width", std::to_string(widthPx));
        xml_.writeAttribute("height", std::to_string(heightPx));
        // Shapes keep the drawing's own pixels and the viewBox does the scaling: a 1200 by 900
        // drawing written at 2400 by 1800 shows at twice the size with the same coordinates.
        xml_.writeAttribute("viewBox", "0 0 " + px(drawing.widthPx) + " " + px(drawing.heightPx));
        xml_.writeDefaultNamespace("http://www.w3.org/2000/svg");
        xml_.writeAttribute("font-family", kSvgFontFamily);
        // Blanks in a text stay as many as there are.
        xml_.writeAttribute("xml:space", "preserve");
        xml_.writeTextElement("title", drawing.title);
        xml_.writeTextElement("desc", drawing.description);
        // The background comes before the groups because SVG paints in document order.
        xml_.writeStartElement("rect");
        xml_.writeAttribute("width", px(drawing.widthPx));
        xml_.writeAttribute("height", px(drawing.heightPx));
        xml_.writeAttribute("fill", colour(drawing.backgroundRgb));
        xml_.writeEndElement();
        int clips = 0;
        for (const ShapeGroup& group : drawing.groups) {
            if (group.shapes.empty()) {
                continue;
            }
            if (group.clip) {
                // Counted over the clipped groups that have shapes, so each id is unique within
                // the document.
                const std::string id = "clip" + std::to_string(++clips);
                xml_.writeStartElement("clipPath");
                xml_.writeAttribute("id", id);
                writeRect(RectShape{*group.clip, 0.0, std::nullopt, std::nullopt});
                // writeRect leaves its element open, so the first end closes the rect and the
                // second the clipPath.
                xml_.writeEndElement();
                xml_.writeEndElement();
                xml_.writeStartElement("g");
                xml_.writeAttribute("clip-path", "url(#" + id + ")");
            }
            for (const Shape& shape : group.shapes) {
                std::visit([this](const auto& s) { writeShape(s); }, shape);
            }
            // Closes the g opened above, so this condition must stay the same as the one that
            // opened it.
            if (group.clip) {
                xml_.writeEndElement();
            }
        }
        xml_.writeEndDocument();
    }

    [[nodiscard]] const XmlWriter& xml() const { return xml_; }

   private:
    // An element's start tag with these attributes, in this order.
    void start(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> attributes) {
        xml_.writeStartElement(name);
        for (const auto& [key, value] : attributes) {
            xml_.writeAttribute(key, value);
        }
    }

    // A closed shape's fill (none when it has none) and its stroke.
    void paint(const std::optional<Stroke>& stroke, const std::optional<Fill>& fill) {
        // SVG fills a shape with black when the attribute is missing, so "none" has to be written
        // out.
        xml_.writeAttribute("fill", fill ? colour(fill->rgb) : "none");
        // Full opacity is SVG's default and is left out; a lower one is rounded by px, 0.333 to
        // 0.33.
        if (fill && fill->opacity < 1.0) {
            xml_.writeAttribute("fill-opacity", px(fill->opacity));
        }
        paintStroke(stroke);
    }

    void paintStroke(const std::optional<Stroke>& stroke) {
        // Without a stroke attribute SVG draws no outline, so nothing needs writing.
        if (!stroke) {
            return;
        }
        xml_.writeAttribute("stroke", colour(stroke->rgb));
        xml_.writeAttribute("stroke-width", px(stroke->widthPx));
        if (stroke->dashed) {
            xml_.writeAttribute("stroke-dasharray", px(kDashPx) + " " + px(kGapPx));
        }
        // Butt caps and miter joins are SVG's defaults and get no attribute.
        if (stroke->cap == Cap::Round) {
            xml_.writeAttribute("stroke-linecap", "round");
        }
        if (stroke->join == Join::Bevel) {
            xml_.writeAttribute("stroke-linejoin", "bevel");
        }
    }

    void writeShape(const LineShape& line) {
        start("line", {{"x1", px(line.from.x)}, {"y1", px(line.from.y)}, {"x2", px(line.to.x)}, {"y2", px(line.to.y)}});
        paintStroke(line.stroke);
        xml_.writeEndElement();
    }

    void writeShape(const PolylineShape& polyline) {
        xml_.writeStartElement("polyline");
        xml_.writeAttribute("points", points(polyline.points));
        xml_.writeAttribute("fill", "none");
        paintStroke(polyline.stroke);
        // Only for a miter: paintStroke has already written stroke-linejoin for a bevel, and XML
        // forbids the same attribute twice in one element.
        if (polyline.stroke.join == Join::Miter) {
            // A track's sharp turns would otherwise draw long spikes.
            xml_.writeAttribute("stroke-linejoin", "round");
        }
        xml_.writeEndElement();
    }

    void writeShape(const CircleShape& circle) {
        start("circle", {{"cx", px(circle.centre.x)}, {"cy", px(circle.centre.y)}, {"r", px(circle.radiusPx)}});
        paint(circle.stroke, circle.fill);
        xml_.writeEndElement();
    }

    // Leaves the element open, so that the caller can add paint, or nothing for a clip, and must
    // then end it.
    void writeRect(const RectShape& rect) {
        start("rect", {{"x", px(rect.rect.x)},
                       {"y", px(rect.rect.y)},
                       {"width", px(rect.rect.width)},
                       {"height", px(rect.rect.height)}});
        if (rect.cornerPx > 0.0) {
            xml_.writeAttribute("rx", px(rect.cornerPx));
        }
    }

    void writeShape(const RectShape& rect) {
        writeRect(rect);
        paint(rect.stroke, rect.fill);
        xml_.writeEndElement();
    }

    void writeShape(const PolygonShape& polygon) {
        // A single ring is a plain polygon. Several become one path, where the even-odd rule makes
        // a ring inside another a hole.
        if (polygon.rings.size() == 1) {
            xml_.writeStartElement("polygon");
            xml_.writeAttribute("points", points(polygon.rings.front()));
        } else {
            std::string path;
            for (const auto& ring : polygon.rings) {
                if (ring.empty()) {
                    continue;
                }
                // Pairs after the first in an M command are lines to those points, and Z closes
                // the ring, so each ring is its own closed outline.
                path += (path.empty() ? "M" : " M") + points(ring) + " Z";
            }
            xml_.writeStartElement("path");
            xml_.writeAttribute("d", path);
            xml_.writeAttribute("fill-rule", "evenodd");
        }
        paint(polygon.stroke, polygon.fill);
        xml_.writeEndElement();
    }

    void writeShape(const TextShape& text) {
        // SVG places the text's baseline at y, so `at` has to be a point on the baseline, not the
        // top of the letters.
        start("text", {{"x", px(text.at.x)},
                       {"y", px(text.at.y)},
                       {"font-size", px(text.font.sizePx)},
                       {"fill", colour(text.rgb)}});
        if (text.font.bold) {
            xml_.writeAttribute("font-weight", "bold");
        }
        if (text.anchor == Anchor::Middle) {
            xml_.writeAttribute("text-anchor", "middle");
        }
        xml_.writeCharacters(text.text);
        xml_.writeEndElement();
    }

    XmlWriter xml_;
};

}  // namespace

Result<std::string> drawingSvg(const Drawing& drawing, int widthPx, int heightPx) {
    std::string out;
    SvgWriter svg(out);
    svg.write(drawing, widthPx, heightPx);
    // Read once, after the whole document: on a failure the partly written string is dropped and
    // only the message goes back.
    if (!svg.xml().status()) {
        return refused("the picture could not be written as SVG: " + svg.xml().status().refusal().message);
    }
    return out;
}

}  // namespace vantorel::picture
