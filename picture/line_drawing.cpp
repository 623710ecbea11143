// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/line_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "picture/picture_parts.h"
#include "picture/picture_texts.h"
#include "picture/world_outline.h"
#include "solver/line_shapes.h"

namespace vantorel::picture {

namespace {

// The labels' white, a little see-through, so that a line under one still shows.
constexpr Fill kLabelFill{0xffffff, 0.92};

double distancePx(const PixelPoint& a, const PixelPoint& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

PixelPoint offset(const PixelPoint& p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// The grid of whole seconds around one end, faintly, and the four whole-second positions
// that enclose it (the choice is made among these); false, and nothing drawn, when the lines
// would be too close together to see.
bool drawSecondGrid(Drawing& drawing, const GeoPoint& end, const GeoPoint& centre, const PixelFrame& frame) {
    const auto lats = wholeSecondsAround(end.lat);
    const auto lons = wholeSecondsAround(end.lon);
    const auto at = [&](std::int64_t lat, std::int64_t lon) {
        return frame.toPixels(projectFeet({secondsToRadians(lat), secondsToRadians(lon)}, centre));
    };
    if (distancePx(at(lats[1], lons[1]), at(lats[2], lons[1])) < kFinestGridPx ||
        distancePx(at(lats[1], lons[1]), at(lats[1], lons[2])) < kFinestGridPx) {
        return false;
    }
    const Stroke grid{kGridRgb, 1.0, true};
    for (const std::int64_t lat : lats) {
        drawing.add(LineShape{at(lat, lons.front()), at(lat, lons.back()), grid});
    }
    for (const std::int64_t lon : lons) {
        drawing.add(LineShape{at(lats.front(), lon), at(lats.back(), lon), grid});
    }
    for (std::size_t i = 1; i <= 2; ++i) {
        for (std::size_t j = 1; j <= 2; ++j) {
            drawing.add(CircleShape{at(lats[i], lons[j]), 3.0, Stroke{darker(kGridRgb, 130), 1.0}, std::nullopt});
        }
    }
    return true;
}

void drawNorthArrow(Drawing& drawing) {
    const double top = kNorthArrow.y + 30;
    picture::drawNorthArrow(drawing, {kNorthArrow.x + kNorthArrow.width / 2.0, top, kNorthArrow.bottom() - 4, 9, 18,
                                      2.0, PixelRect{kNorthArrow.x, kNorthArrow.y, kNorthArrow.width, 26}, kNorthFont});
}

// Feet above the bar, metres below, both from the same left end.
void drawScaleBar(Drawing& drawing, const PixelFrame& frame) {
    picture::drawScaleBar(drawing, {kScaleBand.x + 8, kScaleBand.y + 44},
                          scaleBarFor(frame.pixelsPerFoot, kScaleBarMaxPx), {10, 160, 20, 26, kSmallFont});
}

void drawLegend(Drawing& drawing, bool gridShown) {
    const double x = kLegendBand.x + 8;
    double y = kLegendBand.y + 18;
    const auto row = [&](const Stroke& stroke, std::string text) {
        drawing.add(LineShape{{x, y}, {x + 34, y}, stroke});
        drawing.add(textInBox({x + 44, y - 10, kLegendBand.width - 56, 20}, std::move(text), kSmallFont, kTextRgb,
                              Vertical::Middle));
        y += 26;
    };
    row(Stroke{kLineRgb, 2.0}, "computed line, endpoint 1 to endpoint 2");
    row(Stroke{kSecondRgb, 4.0}, "whole-second points and the segment the airspace file holds");
    row(Stroke{kGridRgb, 1.0, true},
        gridShown ? "whole seconds around each end" : "whole seconds around each end: too fine to show at this scale");
}

// A point's label in its box: a leader from the point to the nearest spot of the box when the
// box stands off, the box, the point's name in the label's colour above its text.
void drawLabel(Drawing& drawing, const PixelRect& box, const PixelPoint& anchor, std::string_view name,
               std::string text, std::uint32_t rgb) {
    const PixelPoint nearest{std::clamp(anchor.x, box.x, box.right()), std::clamp(anchor.y, box.y, box.bottom())};
    if (distancePx(anchor, nearest) > 9.0) {
        drawing.add(LineShape{anchor, nearest, Stroke{rgb, 1.0}});
    }
    drawing.add(RectShape{box, 4.0, Stroke{rgb, 1.0}, kLabelFill});
    const PixelRect inner{box.x + 6, box.y + 3, box.width - 12, box.height - 6};
    drawing.add(textInBox(inner, std::string(name), kLabelNameFont, rgb, Vertical::Top));
    drawing.add(textInBox(inner, std::move(text), kLabelTextFont, kTextRgb, Vertical::Bottom));
}

// A place on the locator's map.
PixelPoint onLocator(const LonLat& p) {
    return {kLocatorMap.x + (p.lon + 180.0) / 360.0 * kLocatorMap.width,
            kLocatorMap.y + (90.0 - p.lat) / 180.0 * kLocatorMap.height};
}

// A ring of the outline on the locator's map, as one or two rings of pixels: its longitudes
// made continuous across the 180th meridian (the data cuts rings there), a ring around a pole
// closed along the pole, and a ring that runs off one side of the map drawn again from the
// other. Its points are kept to a tenth of a pixel, and those that land within half a pixel of
// the one before are left out: the map is small, and the document stays small too.
void addLocatorRing(std::vector<std::vector<PixelPoint>>& rings, const std::vector<LonLat>& ring) {
    std::vector<LonLat> continuous;
    for (const LonLat& p : ring) {
        LonLat q = p;
        if (!continuous.empty()) {
            while (q.lon - continuous.back().lon > 180.0) {
                q.lon -= 360.0;
            }
            while (q.lon - continuous.back().lon < -180.0) {
                q.lon += 360.0;
            }
        }
        continuous.push_back(q);
    }
    if (continuous.size() < 3) {
        return;
    }
    if (std::abs(continuous.back().lon - continuous.front().lon) > 180.0) {
        const double pole = continuous.front().lat < 0.0 ? -90.0 : 90.0;
        continuous.push_back({continuous.back().lon, pole});
        continuous.push_back({continuous.front().lon, pole});
    }
    const auto [west, east] = std::minmax_element(continuous.begin(), continuous.end(),
                                                  [](const LonLat& a, const LonLat& b) { return a.lon < b.lon; });
    std::vector<double> shifts{0.0};
    if (west->lon < -180.0) {
        shifts.push_back(360.0);
    }
    if (east->lon > 180.0) {
        shifts.push_back(-360.0);
    }
    for (const double shift : shifts) {
        std::vector<PixelPoint> pixels;
        for (const LonLat& p : continuous) {
            const PixelPoint exact = onLocator({p.lon + shift, p.lat});
            const PixelPoint q{std::round(exact.x * 10.0) / 10.0, std::round(exact.y * 10.0) / 10.0};
            if (pixels.empty() || distancePx(pixels.back(), q) >= 0.5) {
                pixels.push_back(q);
            }
        }
        if (pixels.size() >= 3) {
            rings.push_back(std::move(pixels));
        }
    }
}

// The locator: the world's countries on a small map, the line's centre marked with a ring that
// shows at any place, and the sentence that says where it lies. Gives the box the sentence
// takes, for the labels to keep off.
PixelRect drawLocator(Drawing& drawing, const LineResult& line) {
    drawing.add(RectShape{kLocatorMap, 0.0, std::nullopt, Fill{kSeaRgb}});
    drawing.clipTo(kLocatorMap);
    PolygonShape land{{}, Stroke{kBorderRgb, 0.5}, Fill{kLandRgb}};
    for (const OutlineCountry& country : worldCountries()) {
        for (const auto& ring : country.rings) {
            addLocatorRing(land.rings, ring);
        }
    }
    drawing.add(std::move(land));
    const double degrees = kDegreesPerHalfTurn / kPi;
    const GeoPoint& centre = line.solution().Center;
    const PixelPoint at = onLocator({centre.lon * degrees, centre.lat * degrees});
    drawing.add(CircleShape{at, 6.0, Stroke{kSecondRgb, 2.0}, std::nullopt});
    drawing.add(CircleShape{at, 2.0, std::nullopt, Fill{kSecondRgb}});
    drawing.unclipped();
    drawing.add(RectShape{kLocatorMap, 0.0, Stroke{kBorderRgb, 1.0}, std::nullopt});
    std::string sentence = centrePlaceSentence(line);
    const PixelRect box{kLocatorMap.x, kLocatorSentenceTopPx, std::ceil(textWidthPx(sentence, kSmallFont)),
                        std::ceil(lineHeightPx(kSmallFont))};
    drawing.add(textInBox(box, std::move(sentence), kSmallFont, kTextRgb, Vertical::Middle));
    return {kLocatorMap.x, kLocatorMap.y, std::max(kLocatorMap.width, box.width), box.bottom() - kLocatorMap.y};
}

}  // namespace

LabelSize labelSize(std::string_view name, std::string_view text) {
    return {std::ceil(std::max(textWidthPx(name, kLabelNameFont), textWidthPx(text, kLabelTextFont))) + 12.0,
            std::ceil(lineHeightPx(kLabelNameFont) + lineHeightPx(kLabelTextFont)) + 8.0};
}

Result<Drawing> lineDrawing(const LineResult& line, std::string_view lineName) {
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

    Drawing drawing;
    drawing.widthPx = kPictureWidthPx;
    drawing.heightPx = kPictureHeightPx;
    drawing.title = pictureTitle(lineName);
    drawing.description = "The solved line, its centre and its whole-second endpoints, and where on earth it lies";

    // The grids stay between the title and the scale bar.
    drawing.clipTo({0, kTitleBand.bottom(), kPictureWidthPx, kScaleBand.y - kTitleBand.bottom()});
    const bool grid1 = drawSecondGrid(drawing, line.solution().Endpoint1, centre, frame);
    const bool grid2 = drawSecondGrid(drawing, line.solution().Endpoint2, centre, frame);
    drawing.unclipped();

    // The whole-second segment under the computed line, wider, so that both show where they
    // run together.
    drawing.add(
        LineShape{at(PicturePoint::Nearest1), at(PicturePoint::Nearest2), Stroke{kSecondRgb, 5.0, false, Cap::Round}});
    drawing.add(
        LineShape{at(PicturePoint::Endpoint1), at(PicturePoint::Endpoint2), Stroke{kLineRgb, 2.0, false, Cap::Round}});
    const Stroke lineStroke{kLineRgb, 1.5};
    for (const PicturePoint p : {PicturePoint::Endpoint1, PicturePoint::Endpoint2}) {
        drawing.add(CircleShape{at(p), 5.0, lineStroke, Fill{kLineRgb}});
    }
    // The centre hollow, so that the line shows through it, with a cross.
    const PixelPoint c = at(PicturePoint::Center);
    drawing.add(CircleShape{c, 7.0, lineStroke, std::nullopt});
    drawing.add(LineShape{offset(c, -9, 0), offset(c, 9, 0), lineStroke});
    drawing.add(LineShape{offset(c, 0, -9), offset(c, 0, 9), lineStroke});
    for (const PicturePoint p : {PicturePoint::Nearest1, PicturePoint::Nearest2}) {
        drawing.add(
            RectShape{{at(p).x - 4, at(p).y - 4, 8, 8}, 0.0, Stroke{darker(kSecondRgb, 120), 1.0}, Fill{kSecondRgb}});
    }

    drawing.add(textInBox({20, 8, 1080, 30}, drawing.title, kTitleFont, kTextRgb, Vertical::Middle));
    drawing.add(textInBox({20, 36, 1080, 24},
                          headingCaption(line.texts.FTdir) + ",  " + lengthCaption(line.texts.Lwidth), kCaptionFont,
                          kTextRgb, Vertical::Middle));
    drawNorthArrow(drawing);
    drawScaleBar(drawing, frame);
    drawLegend(drawing, grid1 && grid2);
    const PixelRect locator = drawLocator(drawing, line);

    const LineTexts& t = line.texts;
    const auto both = [](const std::string& lat, const std::string& lon) { return lat + " " + lon; };
    // In the order of the points.
    const std::array<std::string, kPicturePoints> texts{both(t.Elat1, t.Elon1), both(t.CenterLat, t.CenterLon),
                                                        both(t.Elat2, t.Elon2), both(t.NSlat1, t.NSlon1),
                                                        both(t.NSlat2, t.NSlon2)};
    std::vector<PixelRect> obstacles{kTitleBand, kNorthArrow, kScaleBand, kLegendBand, locator};
    for (const auto& [a, b] : {std::pair{PicturePoint::Endpoint1, PicturePoint::Endpoint2},
                               std::pair{PicturePoint::Nearest1, PicturePoint::Nearest2}}) {
        const auto squares = segmentObstacles(at(a), at(b), 4.0, 4.0);
        obstacles.insert(obstacles.end(), squares.begin(), squares.end());
    }
    // Placed in the order of kLabelPlacingOrder.
    std::array<PixelPoint, kPicturePoints> anchors;
    std::array<LabelSize, kPicturePoints> sizes;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        const std::size_t which = kLabelPlacingOrder[i];
        anchors[i] = px[which];
        sizes[i] = labelSize(kPointNames[which], texts[which]);
    }
    const std::vector<PixelRect> rects = placeLabels(anchors, sizes, kPictureBounds, obstacles, kLabelMarkerPx);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const std::size_t which = kLabelPlacingOrder[i];
        const bool wholeSecond = which >= static_cast<std::size_t>(PicturePoint::Nearest1);
        drawLabel(drawing, rects[i], anchors[i], kPointNames[which], texts[which], wholeSecond ? kSecondRgb : kLineRgb);
    }
    return drawing;
}

Result<void> checkPictureWidth(int widthPx) {
    if (widthPx < kMinimumWidthPx || widthPx > kMaximumWidthPx) {
        return refused("the picture's width must be " + std::to_string(kMinimumWidthPx) + " to " +
                       std::to_string(kMaximumWidthPx) + " pixels, not " + std::to_string(widthPx));
    }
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

}  // namespace vantorel::picture
