// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/line_picture.h"

#include <QBuffer>
#include <QColor>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <cmath>
#include <utility>

namespace vantorel::picture {

namespace {

// Replays a Drawing on a QPainter, and encodes the result as PNG bytes when asked. A solved line
// first becomes a Drawing through lineDrawing; paintDrawing then walks its groups in order and
// hands each shape to ShapePainter, which turns strokes, fills and fonts into Qt's pens, brushes
// and fonts. The window's picture and the PNG share that path, and differ only in the painter they
// bring and its scale. Failures come back as refusals, checked before the step that depends on
// them.
QColor colourOf(std::uint32_t rgb, double opacity = 1.0) {
    QColor colour{QRgb{rgb}};
    // QColor's constructor from a QRgb ignores the alpha byte and gives an opaque colour, so the
    // opacity is set separately: 0.92 * 255 = 234.6 becomes 235.
    colour.setAlpha(static_cast<int>(std::lround(opacity * 255.0)));
    return colour;
}

QPointF toQt(const PixelPoint& p) { return {p.x, p.y}; }
QRectF toQt(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// The fonts a build carries as resources under :/fonts (the Windows build: Windows has no
// DejaVu Sans), made known to the application that paints, once per application.
void addCarriedFonts() {
    static const QCoreApplication* addedFor = nullptr;
    // Without an application both pointers are null and nothing is added, so a later call made
    // under an application still does the work.
    if (addedFor == QCoreApplication::instance()) {
        return;
    }
    addedFor = QCoreApplication::instance();
    QDirIterator fonts(QStringLiteral(":/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
}

QFont qtFont(const Font& font) {
    addCarriedFonts();
    QFont qt;
    // Qt takes the first of these families it finds. lineDrawing sizes its boxes with DejaVu
    // Sans's advances, so under one of the other two a text can come out wider or narrower than
    // its box.
    qt.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // A pixel size keeps the text independent of the device's resolution, but Qt takes only whole
    // ones: 13.5 is painted as 14, while textWidthPx measures 13.5.
    qt.setPixelSize(static_cast<int>(std::lround(font.sizePx)));
    qt.setBold(font.bold);
    return qt;
}

QPen penOf(const std::optional<Stroke>& stroke) {
    // An absent stroke needs an explicit NoPen, since a default QPen would draw a black outline.
    if (!stroke) {
        return Qt::NoPen;
    }
    QPen pen(colourOf(stroke->rgb), stroke->widthPx);
    pen.setCapStyle(stroke->cap == Cap::Round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(stroke->join == Join::Bevel ? Qt::BevelJoin : Qt::MiterJoin);
    // SVG's limit, so that a sharp corner looks the same in both.
    pen.setMiterLimit(4.0);
    if (stroke->dashed) {
        // Qt counts a dash in widths of the pen.
        pen.setDashPattern({kDashPx / stroke->widthPx, kGapPx / stroke->widthPx});
    }
    return pen;
}

QBrush brushOf(const std::optional<Fill>& fill) {
    return fill ? QBrush(colourOf(fill->rgb, fill->opacity)) : QBrush(Qt::NoBrush);
}

QPolygonF polygonOf(const std::vector<PixelPoint>& ring) {
    QPolygonF polygon;
    for (const PixelPoint& p : ring) {
        polygon << toQt(p);
    }
    return polygon;
}

// The visitor for std::visit, with one overload for each kind of shape. The painter keeps its pen
// and brush from one shape to the next, so an overload must set whichever of them its drawing call
// uses.
struct ShapePainter {
    QPainter& painter;

    void operator()(const LineShape& line) const {
        painter.setPen(penOf(line.stroke));
        painter.drawLine(toQt(line.from), toQt(line.to));
    }
    void operator()(const PolylineShape& polyline) const {
        QPen pen = penOf(polyline.stroke);
        // Only the miter join is replaced, by a round one; a bevel stays as penOf set it.
        if (polyline.stroke.join == Join::Miter) {
            pen.setJoinStyle(Qt::RoundJoin);
        }
        painter.setPen(pen);
        painter.drawPolyline(polygonOf(polyline.points));
    }
    void operator()(const CircleShape& circle) const {
        painter.setPen(penOf(circle.stroke));
        painter.setBrush(brushOf(circle.fill));
        painter.drawEllipse(toQt(circle.centre), circle.radiusPx, circle.radiusPx);
    }
    void operator()(const RectShape& rect) const {
        painter.setPen(penOf(rect.stroke));
        painter.setBrush(brushOf(rect.fill));
        if (rect.cornerPx > 0.0) {
            painter.drawRoundedRect(toQt(rect.rect), rect.cornerPx, rect.cornerPx);
        } else {
            painter.drawRect(toQt(rect.rect));
        }
    }
    void operator()(const PolygonShape& polygon) const {
        painter.setPen(penOf(polygon.stroke));
        painter.setBrush(brushOf(polygon.fill));
        // A single ring needs no path, as drawPolygon closes it by itself.
        if (polygon.rings.size() == 1) {
            painter.drawPolygon(polygonOf(polygon.rings.front()));
            return;
        }
        QPainterPath path;
        // All rings go into one path, so a ring inside another cuts a hole: a point within both is
        // enclosed twice, an even count, and stays unfilled.
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& ring : polygon.rings) {
            path.addPolygon(polygonOf(ring));
            // addPolygon leaves the ring open; without this the outline would lack the edge from
            // its last point back to its first.
            path.closeSubpath();
        }
        painter.drawPath(path);
    }
    void operator()(const TextShape& text) const {
        const QFont font = qtFont(text.font);
        const QString content = QString::fromStdString(text.text);
        painter.setFont(font);
        painter.setPen(colourOf(text.rgb));
        QPointF at = toQt(text.at);
        // drawText starts at the left end of the baseline, so a centred text moves left by half
        // its width: 80 pixels wide at x = 100, it starts at 60. The width is measured in the font
        // Qt really paints with, not taken from the table, so the text stays centred in a
        // substitute font too.
        if (text.anchor == Anchor::Middle) {
            at.rx() -= QFontMetricsF(font).horizontalAdvance(content) / 2.0;
        }
        painter.drawText(at, content);
    }
};

std::string bytesOf(const QByteArray& bytes) {
    // The size is passed along because PNG data contains zero bytes, and a string built from the
    // pointer alone would end at the first one.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void paintDrawing(QPainter& painter, const Drawing& drawing) {
    // The outer save and restore give the caller its painter back with its own pen, font, hints
    // and clip.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, drawing.widthPx, drawing.heightPx), colourOf(drawing.backgroundRgb));
    const ShapePainter paint{painter};
    for (const ShapeGroup& group : drawing.groups) {
        painter.save();
        if (group.clip) {
            // This replaces any clip already set instead of narrowing it, and the restore after
            // the group ends it. The rectangle is in the drawing's pixels, so it scales with the
            // painter.
            painter.setClipRect(toQt(*group.clip));
        }
        for (const Shape& shape : group.shapes) {
            std::visit(paint, shape);
        }
        painter.restore();
    }
    painter.restore();
}

Result<void> drawLinePicture(QPainter& painter, const LineResult& line, std::string_view lineName) {
    Result<Drawing> drawing = lineDrawing(line, lineName);
    // Tested before any painting, so a refused line leaves the painter untouched.
    if (!drawing) {
        return std::move(drawing).refusal();
    }
    paintDrawing(painter, *drawing);
    return {};
}

Result<std::string> buildLinePng(const LineResult& line, int widthPx, std::string_view lineName) {
    // A bad width is refused before the drawing is built; buildDrawingPng repeats the check for
    // those who call it directly.
    if (Result<void> width = checkPictureWidth(widthPx); !width) {
        return std::move(width).refusal();
    }
    Result<Drawing> drawing = lineDrawing(line, lineName);
    if (!drawing) {
        return std::move(drawing).refusal();
    }
    return buildDrawingPng(*drawing, widthPx, pictureHeightFor(widthPx));
}

Result<std::string> buildDrawingPng(const Drawing& drawing, int widthPx, int heightPx) {
    // The cast gives null both when there is no application and when it is a plain
    // QCoreApplication, which has no fonts.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return refused("drawing the picture needs a QGuiApplication");
    }
    if (Result<void> width = checkPictureWidth(widthPx); !width) {
        return std::move(width).refusal();
    }
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    // QImage throws nothing when it cannot allocate its pixels; it is just null.
    if (image.isNull()) {
        return refused(QStringLiteral("not enough memory for a picture of %1 x %2 pixels")
                           .arg(widthPx)
                           .arg(heightPx)
                           .toStdString());
    }
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved, so that all painting is finished
        // by then.
        QPainter painter(&image);
        // The two axes scale separately: the shapes keep their proportions only if heightPx /
        // widthPx matches the drawing's own ratio. Strokes and text scale along with the rest.
        painter.scale(static_cast<double>(widthPx) / drawing.widthPx, static_cast<double>(heightPx) / drawing.heightPx);
        paintDrawing(painter, drawing);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return refused("the PNG picture could not be encoded");
    }
    return bytesOf(bytes);
}

Result<std::string> buildLinePicture(ExportFormat format, const LineResult& line, int widthPx,
                                     std::string_view lineName) {
    switch (format) {
        case ExportFormat::Svg: return buildLineSvg(line, widthPx, lineName);
        case ExportFormat::Png: return buildLinePng(line, widthPx, lineName);
        // Other formats leave the switch for the refusal below; a new picture format needs its own
        // case here.
        default: break;
    }
    return refused("only SVG and PNG are pictures");
}

}  // namespace vantorel::picture
