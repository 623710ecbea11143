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
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#if VANTOREL_HAVE_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "export/number_text.h"
#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "picture/picture_geometry.h"
#include "picture/picture_layout.h"
#include "picture/picture_texts.h"
#include "solver/line_shapes.h"

namespace vantorel::picture {

namespace {

static_assert(kLayoutWidthPx == kLogicalWidthPx && kLayoutHeightPx == kLogicalHeightPx,
              "the layout is drawn on the picture's logical pixels");

const QColor kLineColour{QRgb{kLineRgb}};
const QColor kSecondColour{QRgb{kSecondRgb}};
const QColor kGridColour{QRgb{kGridRgb}};
const QColor kTextColour{QRgb{kTextRgb}};

QPointF toQt(const PixelPoint& p) { return {p.x, p.y}; }
QRectF toQt(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// The fonts a build carries as resources under :/fonts (the Windows build: Windows has no
// DejaVu Sans), made known to the application that paints, once per application.
void addCarriedFonts() {
    static const QCoreApplication* addedFor = nullptr;
    if (addedFor == QCoreApplication::instance()) {
        return;
    }
    addedFor = QCoreApplication::instance();
    QDirIterator fonts(QStringLiteral(":/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
}

QFont pictureFont(double pixelSize, bool bold = false) {
    addCarriedFonts();
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(bold);
    return font;
}

struct Label {
    QString name;
    QString text;
    QColor colour;
};

// Draws the grid lines of whole seconds around one end, faintly; false when they would be
// too close together to see.
bool drawSecondGrid(QPainter& painter, const GeoPoint& end, const GeoPoint& centre, const PixelFrame& frame) {
    const auto lats = wholeSecondsAround(end.lat);
    const auto lons = wholeSecondsAround(end.lon);
    const auto at = [&](std::int64_t lat, std::int64_t lon) {
        return toQt(frame.toPixels(projectFeet({secondsToRadians(lat), secondsToRadians(lon)}, centre)));
    };
    const double latStepPx = QLineF(at(lats[1], lons[1]), at(lats[2], lons[1])).length();
    const double lonStepPx = QLineF(at(lats[1], lons[1]), at(lats[1], lons[2])).length();
    if (latStepPx < kFinestGridPx || lonStepPx < kFinestGridPx) {
        return false;
    }
    painter.setPen(QPen(kGridColour, 1.0, Qt::DashLine));
    for (const std::int64_t lat : lats) {
        painter.drawLine(at(lat, lons.front()), at(lat, lons.back()));
    }
    for (const std::int64_t lon : lons) {
        painter.drawLine(at(lats.front(), lon), at(lats.back(), lon));
    }
    // The four whole-second positions enclosing the end: the choice is made among these.
    painter.setPen(QPen(kGridColour.darker(130), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            painter.drawEllipse(at(lats[static_cast<std::size_t>(i)], lons[static_cast<std::size_t>(j)]), 3.0, 3.0);
        }
    }
    return true;
}

void drawNorthArrow(QPainter& painter) {
    const QRectF box = toQt(kNorthArrow);
    const double x = box.center().x();
    const double top = box.top() + 30;
    const double bottom = box.bottom() - 4;
    painter.setPen(QPen(kTextColour, 2.0));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    QPolygonF head;
    head << QPointF(x, top - 4) << QPointF(x - 9, top + 18) << QPointF(x + 9, top + 18);
    painter.setBrush(kTextColour);
    painter.drawPolygon(head);
    painter.setFont(pictureFont(20, true));
    painter.drawText(QRectF(box.left(), box.top(), box.width(), 26), Qt::AlignCenter, QStringLiteral("N"));
}

void drawScaleBar(QPainter& painter, const PixelFrame& frame) {
    const ScaleBar bar = scaleBarFor(frame.pixelsPerFoot, kScaleBarMaxPx);
    const double x = kScaleBand.x + 8;
    const double y = kScaleBand.y + 44;
    painter.setFont(pictureFont(14));
    painter.setPen(QPen(kTextColour, 2.0));
    painter.setBrush(Qt::NoBrush);
    // Feet above the bar, metres below, both from the same left end.
    painter.drawLine(QPointF(x, y), QPointF(x + std::max(bar.feetPx, bar.metresPx), y));
    painter.drawLine(QPointF(x, y - 10), QPointF(x, y + 10));
    painter.drawLine(QPointF(x + bar.feetPx, y - 10), QPointF(x + bar.feetPx, y));
    painter.drawLine(QPointF(x + bar.metresPx, y), QPointF(x + bar.metresPx, y + 10));
    const QString feet = QString::fromStdString(scaleText(bar.feet, "ft"));
    const QString metres = QString::fromStdString(
        bar.metres >= kMetresPerKm ? scaleText(bar.metres / kMetresPerKm, "km") : scaleText(bar.metres, "m"));
    painter.drawText(QRectF(x + bar.feetPx + 6, y - 26, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, feet);
    painter.drawText(QRectF(x + bar.metresPx + 6, y + 4, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, metres);
}

void drawLegend(QPainter& painter, bool gridShown) {
    const double x = kLegendBand.x + 8;
    double y = kLegendBand.y + 18;
    painter.setFont(pictureFont(14));
    const auto row = [&](const QPen& pen, const QString& text) {
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y), QPointF(x + 34, y));
        painter.setPen(kTextColour);
        painter.drawText(QRectF(x + 44, y - 10, kLegendBand.width - 56, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += 26;
    };
    row(QPen(kLineColour, 2.0), QStringLiteral("computed line, endpoint 1 to endpoint 2"));
    row(QPen(kSecondColour, 4.0), QStringLiteral("whole-second points and the segment the airspace file holds"));
    row(QPen(kGridColour, 1.0, Qt::DashLine),
        gridShown ? QStringLiteral("whole seconds around each end")
                  : QStringLiteral("whole seconds around each end: too fine to show at this scale"));
}

void drawLabel(QPainter& painter, const Label& label, const PixelRect& rect, const PixelPoint& anchor,
               const QFont& nameFont, const QFont& textFont) {
    const QRectF box = toQt(rect);
    // A leader from the point to the nearest spot of the label, when the label stands off.
    const QPointF nearest(std::clamp(anchor.x, box.left(), box.right()), std::clamp(anchor.y, box.top(), box.bottom()));
    if (QLineF(toQt(anchor), nearest).length() > 9.0) {
        painter.setPen(QPen(label.colour, 1.0));
        painter.drawLine(toQt(anchor), nearest);
    }
    painter.setPen(QPen(label.colour, 1.0));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 4, 4);
    const QRectF inner = box.adjusted(6, 3, -6, -3);
    painter.setPen(label.colour);
    painter.setFont(nameFont);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, label.name);
    painter.setPen(kTextColour);
    painter.setFont(textFont);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, label.text);
}

}  // namespace

int pictureHeightFor(int widthPx) {
    return static_cast<int>(std::lround(static_cast<double>(widthPx) * kLogicalHeightPx / kLogicalWidthPx));
}

Result<void> drawLinePicture(QPainter& painter, const LineResult& line, const LineInput& input,
                             std::string_view lineName) {
    const std::optional<FivePoints> points = fivePointsOf(line);
    if (!points) {
        return refused(std::string(kNoWholeSecondPoints));
    }
    const auto feet = projectFivePoints(*points);
    const PixelFrame frame = fitFrame(feet, kPlotArea, 1.0);
    std::array<PixelPoint, kPicturePoints> px;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        px[i] = frame.toPixels(feet[i]);
    }
    const auto at = [&](PicturePoint p) { return px[static_cast<std::size_t>(p)]; };
    const GeoPoint& centre = (*points)[static_cast<std::size_t>(PicturePoint::Center)];

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, kLogicalWidthPx, kLogicalHeightPx), Qt::white);

    painter.save();
    painter.setClipRect(QRectF(0, kTitleBand.bottom(), kLogicalWidthPx, kScaleBand.y - kTitleBand.bottom()));
    const bool grid1 = drawSecondGrid(painter, line.solution().Endpoint1, centre, frame);
    const bool grid2 = drawSecondGrid(painter, line.solution().Endpoint2, centre, frame);
    painter.restore();

    // The whole-second segment under the computed line, wider, so that both show where they
    // run together.
    painter.setPen(QPen(kSecondColour, 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(toQt(at(PicturePoint::Nearest1)), toQt(at(PicturePoint::Nearest2)));
    painter.setPen(QPen(kLineColour, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(toQt(at(PicturePoint::Endpoint1)), toQt(at(PicturePoint::Endpoint2)));

    painter.setPen(QPen(kLineColour, 1.5));
    painter.setBrush(kLineColour);
    painter.drawEllipse(toQt(at(PicturePoint::Endpoint1)), 5.0, 5.0);
    painter.drawEllipse(toQt(at(PicturePoint::Endpoint2)), 5.0, 5.0);
    // Hollow, so that the line shows through it.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(toQt(at(PicturePoint::Center)), 7.0, 7.0);
    painter.drawLine(toQt(at(PicturePoint::Center)) - QPointF(9, 0), toQt(at(PicturePoint::Center)) + QPointF(9, 0));
    painter.drawLine(toQt(at(PicturePoint::Center)) - QPointF(0, 9), toQt(at(PicturePoint::Center)) + QPointF(0, 9));
    painter.setPen(QPen(kSecondColour.darker(120), 1.0));
    painter.setBrush(kSecondColour);
    for (const PicturePoint p : {PicturePoint::Nearest1, PicturePoint::Nearest2}) {
        painter.drawRect(QRectF(toQt(at(p)) - QPointF(4, 4), QSizeF(8, 8)));
    }

    painter.setPen(kTextColour);
    painter.setFont(pictureFont(22, true));
    painter.drawText(QRectF(20, 8, 1080, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(pictureTitle(lineName)));
    painter.setFont(pictureFont(16));
    painter.drawText(QRectF(20, 36, 1080, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(headingCaption(input.heading) + ",  " + lengthCaption(input.length)));
    drawNorthArrow(painter);
    drawScaleBar(painter, frame);
    drawLegend(painter, grid1 && grid2);

    const LineTexts& t = line.texts;
    const auto both = [](const std::string& lat, const std::string& lon) {
        return QString::fromStdString(lat) + QLatin1Char(' ') + QString::fromStdString(lon);
    };
    // In the order of the points; placed in the order of `placing`.
    const auto name = [](PicturePoint p) { return QString::fromLatin1(kPointNames[static_cast<std::size_t>(p)]); };
    const std::array<Label, kPicturePoints> labels{{
        {name(PicturePoint::Endpoint1), both(t.Elat1, t.Elon1), kLineColour},
        {name(PicturePoint::Center), both(t.CenterLat, t.CenterLon), kLineColour},
        {name(PicturePoint::Endpoint2), both(t.Elat2, t.Elon2), kLineColour},
        {name(PicturePoint::Nearest1), both(t.NSlat1, t.NSlon1), kSecondColour},
        {name(PicturePoint::Nearest2), both(t.NSlat2, t.NSlon2), kSecondColour},
    }};
    const QFont nameFont = pictureFont(kLabelNamePx, true);
    const QFont textFont = pictureFont(kLabelTextPx);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF textMetrics(textFont);
    std::array<LabelSize, kPicturePoints> sizes;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        sizes[i] = {std::ceil(std::max(nameMetrics.horizontalAdvance(labels[i].name),
                                       textMetrics.horizontalAdvance(labels[i].text))) +
                        12.0,
                    std::ceil(nameMetrics.height() + textMetrics.height()) + 8.0};
    }
    std::vector<PixelRect> obstacles{kTitleBand, kNorthArrow, kScaleBand, kLegendBand};
    for (const auto& [a, b] : {std::pair{PicturePoint::Endpoint1, PicturePoint::Endpoint2},
                               std::pair{PicturePoint::Nearest1, PicturePoint::Nearest2}}) {
        const auto squares = segmentObstacles(at(a), at(b), 4.0, 4.0);
        obstacles.insert(obstacles.end(), squares.begin(), squares.end());
    }
    const std::span<const std::size_t, kPicturePoints> placing(kLabelPlacingOrder);
    std::array<PixelPoint, kPicturePoints> anchors;
    std::array<LabelSize, kPicturePoints> placingSizes;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        anchors[i] = px[placing[i]];
        placingSizes[i] = sizes[placing[i]];
    }
    const std::vector<PixelRect> rects = placeLabels(anchors, placingSizes, kPictureBounds, obstacles, kLabelMarkerPx);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        drawLabel(painter, labels[placing[i]], rects[i], anchors[i], nameFont, textFont);
    }
    painter.restore();
    return {};
}

Result<int> readWidthPx(const std::string& text) {
    const bool digitsOnly = !text.empty() && text.size() <= 6 &&
                            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int width = digitsOnly ? std::stoi(text) : 0;
    if (width < kMinimumWidthPx || width > kMaximumWidthPx) {
        return refused("Picture width: \"" + text + "\" is not a width; give a whole number of pixels from " +
                       std::to_string(kMinimumWidthPx) + " to " + std::to_string(kMaximumWidthPx) + ".");
    }
    return width;
}

namespace {

// Checks what both pictures need before painting starts.
Result<void> cannotPaint(int widthPx) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return refused("drawing the picture needs a QGuiApplication");
    }
    if (widthPx < kMinimumWidthPx || widthPx > kMaximumWidthPx) {
        return refused(QStringLiteral("the picture's width must be %1 to %2 pixels, not %3")
                           .arg(kMinimumWidthPx)
                           .arg(kMaximumWidthPx)
                           .arg(widthPx)
                           .toStdString());
    }
    return {};
}

std::string bytesOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

Result<std::string> buildLineSvg(const LineResult& line, const LineInput& input, int widthPx,
                                 std::string_view lineName) {
#if !VANTOREL_HAVE_SVG
    (void)line;
    (void)input;
    (void)widthPx;
    (void)lineName;
    return refused(kNoSvgMessage);
#else
    if (Result<void> paintable = cannotPaint(widthPx); !paintable) {
        return std::move(paintable).refusal();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(widthPx, pictureHeightFor(widthPx)));
    // At 96 dots per inch the document's size in millimetres is `widthPx` CSS pixels.
    svg.setResolution(96);
    svg.setViewBox(QRect(0, 0, kLogicalWidthPx, kLogicalHeightPx));
    svg.setTitle(QString::fromStdString(pictureTitle(lineName)));
    svg.setDescription(QStringLiteral("The solved line, its centre and its whole-second endpoints"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        return refused("the SVG picture could not be started");
    }
    Result<void> drawn = drawLinePicture(painter, line, input, lineName);
    painter.end();
    buffer.close();
    if (!drawn) {
        return std::move(drawn).refusal();
    }
    return bytesOf(bytes);
#endif
}

Result<std::string> buildLinePng(const LineResult& line, const LineInput& input, int widthPx,
                                 std::string_view lineName) {
    if (Result<void> paintable = cannotPaint(widthPx); !paintable) {
        return std::move(paintable).refusal();
    }
    const int heightPx = pictureHeightFor(widthPx);
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    if (image.isNull()) {
        return refused(QStringLiteral("not enough memory for a picture of %1 x %2 pixels")
                           .arg(widthPx)
                           .arg(heightPx)
                           .toStdString());
    }
    image.fill(Qt::white);
    Result<void> drawn;
    {
        QPainter painter(&image);
        painter.scale(static_cast<double>(widthPx) / kLogicalWidthPx, static_cast<double>(heightPx) / kLogicalHeightPx);
        drawn = drawLinePicture(painter, line, input, lineName);
    }
    if (!drawn) {
        return std::move(drawn).refusal();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return refused("the PNG picture could not be encoded");
    }
    return bytesOf(bytes);
}

Result<std::string> buildLinePicture(ExportFormat format, const LineResult& line, const LineInput& input, int widthPx,
                                     std::string_view lineName) {
    switch (format) {
        case ExportFormat::Svg: return buildLineSvg(line, input, widthPx, lineName);
        case ExportFormat::Png: return buildLinePng(line, input, widthPx, lineName);
        default: break;
    }
    return refused("only SVG and PNG are pictures");
}

}  // namespace vantorel::picture
