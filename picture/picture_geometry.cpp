// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/coord_text.h"
#include "geodesy/math_functions.h"
#include "geodesy/sphere.h"

namespace vantorel::picture {

namespace {

constexpr double kRadiansPerSecond = kPi / kDegreesPerHalfTurn / kSecondsPerDegree;

// The picture's numbers come from the engine's own sine, cosine and arctangent and from
// square roots (correctly rounded everywhere), so that every platform and the page's module
// draw the same picture to the last digit.
double length(double x, double y) { return std::sqrt(x * x + y * y); }

// The angle from the x axis to (x, y) for y >= 0: 0 to pi.
double angleAbove(double y, double x) {
    if (x > 0.0) {
        return math::atan(y / x);
    }
    if (x < 0.0) {
        return kPi - math::atan(y / -x);
    }
    return y > 0.0 ? kPi / 2.0 : 0.0;
}

// A whole-second text read back by the engine, in radians.
std::optional<double> wholeSecondRadians(const std::optional<WholeSecondAngle>& angle) {
    if (!angle) {
        return std::nullopt;
    }
    return secondsToRadians(angle->negative ? -angle->seconds : angle->seconds);
}

}  // namespace

EastNorthFeet projectFeet(const GeoPoint& point, const GeoPoint& centre) {
    const double dLon = longitudeWithinHalfTurn(point.lon - centre.lon, kPi);
    const double halfSin = math::sin(dLon / 2.0);
    const double cosLat = math::cos(point.lat);
    // Written without the difference of two nearly equal products, so that points a few
    // feet apart keep their digits.
    const double east = cosLat * math::sin(dLon);
    const double north = math::sin(point.lat - centre.lat) + 2.0 * math::sin(centre.lat) * cosLat * halfSin * halfSin;
    const double cosArc = math::cos(point.lat - centre.lat) - 2.0 * math::cos(centre.lat) * cosLat * halfSin * halfSin;
    const double sinArc = length(east, north);
    const double arc = angleAbove(sinArc, cosArc);
    const double stretch = sinArc > 0.0 ? arc / sinArc : 1.0;
    return {kFeetPerRadian * stretch * east, kFeetPerRadian * stretch * north};
}

std::optional<double> wholeSecondLatRadians(std::string_view text) {
    return wholeSecondRadians(readWholeSecondLat(text));
}

std::optional<double> wholeSecondLonRadians(std::string_view text) {
    return wholeSecondRadians(readWholeSecondLon(text));
}

std::optional<FivePoints> fivePointsOf(const LineResult& line) {
    const auto lat1 = wholeSecondLatRadians(line.texts.NSlat1);
    const auto lon1 = wholeSecondLonRadians(line.texts.NSlon1);
    const auto lat2 = wholeSecondLatRadians(line.texts.NSlat2);
    const auto lon2 = wholeSecondLonRadians(line.texts.NSlon2);
    if (!line.ok() || !lat1 || !lon1 || !lat2 || !lon2) {
        return std::nullopt;
    }
    return FivePoints{line.solution().Endpoint1, line.solution().Center, line.solution().Endpoint2,
                      GeoPoint{*lat1, *lon1}, GeoPoint{*lat2, *lon2}};
}

std::array<EastNorthFeet, kPicturePoints> projectFivePoints(const FivePoints& points) {
    const GeoPoint& centre = points[static_cast<std::size_t>(PicturePoint::Center)];
    std::array<EastNorthFeet, kPicturePoints> projected;
    for (std::size_t i = 0; i < kPicturePoints; ++i) {
        projected[i] = projectFeet(points[i], centre);
    }
    return projected;
}

double roundLength(double atMost) {
    // The power of ten at or below `atMost`, by steps of ten (exact for the picture's lengths,
    // where a logarithm may land a hair off).
    double power = 1.0;
    while (power > atMost && power > 1e-12) {
        power /= 10.0;
    }
    while (power * 10.0 <= atMost && power < 1e300) {
        power *= 10.0;
    }
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= atMost) {
            return step * power;
        }
    }
    return power;
}

std::array<std::int64_t, 4> wholeSecondsAround(double angleRadians) {
    // A coordinate that is itself a whole second, read back from its text, may come out a
    // hair below it; a millionth of a second (a ten-thousandth of a foot) is not a position.
    const auto below = static_cast<std::int64_t>(std::floor(angleRadians / kRadiansPerSecond + 1e-6));
    return {below - 1, below, below + 1, below + 2};
}

double secondsToRadians(std::int64_t seconds) {
    return static_cast<double>(seconds) / kSecondsPerDegree * kPi / kDegreesPerHalfTurn;
}

bool PixelRect::intersects(const PixelRect& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

bool PixelRect::contains(const PixelRect& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
}

PixelPoint PixelFrame::toPixels(const EastNorthFeet& p) const {
    return {centrePx.x + p.eastFt * pixelsPerFoot, centrePx.y - p.northFt * pixelsPerFoot};
}

PixelFrame fitFrame(std::span<const EastNorthFeet> points, const PixelRect& area, double minimumFt) {
    double west = std::numeric_limits<double>::infinity();
    double east = -west;
    double south = west;
    double north = -west;
    for (const EastNorthFeet& p : points) {
        west = std::min(west, p.eastFt);
        east = std::max(east, p.eastFt);
        south = std::min(south, p.northFt);
        north = std::max(north, p.northFt);
    }
    if (points.empty()) {
        west = east = south = north = 0.0;
    }
    const double widthFt = std::max(east - west, minimumFt);
    const double heightFt = std::max(north - south, minimumFt);
    PixelFrame frame;
    frame.pixelsPerFoot = std::min(area.width / widthFt, area.height / heightFt);
    frame.centrePx = {area.x + area.width / 2.0 - (west + east) / 2.0 * frame.pixelsPerFoot,
                      area.y + area.height / 2.0 + (south + north) / 2.0 * frame.pixelsPerFoot};
    return frame;
}

ScaleBar scaleBarFor(double pixelsPerFoot, double maxPx) {
    ScaleBar bar;
    const double maxFeet = maxPx / pixelsPerFoot;
    bar.feet = roundLength(maxFeet);
    bar.feetPx = bar.feet * pixelsPerFoot;
    bar.metres = roundLength(maxFeet / kFeetPerKm * kMetresPerKm);
    bar.metresPx = bar.metres / kMetresPerKm * kFeetPerKm * pixelsPerFoot;
    return bar;
}

namespace {

// The labels placed; one that finds no free spot put at its nearest spot when `crowd`, else
// left out.
std::vector<std::optional<PixelRect>> placeEach(std::span<const PixelPoint> anchors, std::span<const LabelSize> sizes,
                                                const PixelRect& bounds, std::span<const PixelRect> obstacles,
                                                double markerPx, bool crowd) {
    // Diagonals first (a label there leaves the point and its neighbours on the line clear),
    // then the four sides, then the directions between.
    static constexpr double kDirectionsDegrees[] = {45,   315,   135,   225,   0,    180,   90,    270,
                                                    22.5, 337.5, 157.5, 202.5, 67.5, 292.5, 112.5, 247.5};
    static constexpr double kDistancesPx[] = {6, 16, 30, 50, 80, 120, 170, 230, 300, 380, 470};
    std::vector<PixelRect> blocked(obstacles.begin(), obstacles.end());
    for (const PixelPoint& a : anchors) {
        blocked.push_back({a.x - markerPx / 2.0, a.y - markerPx / 2.0, markerPx, markerPx});
    }
    std::vector<std::optional<PixelRect>> placed;
    for (std::size_t i = 0; i < anchors.size() && i < sizes.size(); ++i) {
        const PixelPoint a = anchors[i];
        const LabelSize s = sizes[i];
        std::optional<PixelRect> chosen;
        PixelRect first{};
        bool haveFirst = false;
        for (const double distance : kDistancesPx) {
            for (const double degrees : kDirectionsDegrees) {
                const double ux = math::cos(degrees * kPi / kDegreesPerHalfTurn);
                const double uy = -math::sin(degrees * kPi / kDegreesPerHalfTurn);
                // The label's centre, pushed out so that its near side is `distance` away.
                const double cx = a.x + ux * (distance + s.width / 2.0);
                const double cy = a.y + uy * (distance + s.height / 2.0);
                const PixelRect r{cx - s.width / 2.0, cy - s.height / 2.0, s.width, s.height};
                if (!bounds.contains(r)) {
                    continue;
                }
                if (!haveFirst) {
                    first = r;
                    haveFirst = true;
                }
                const auto hits = [&](const PixelRect& other) { return r.intersects(other); };
                if (std::none_of(blocked.begin(), blocked.end(), hits)) {
                    chosen = r;
                    break;
                }
            }
            if (chosen) {
                break;
            }
        }
        if (!chosen && !crowd) {
            placed.emplace_back();
            continue;
        }
        if (!chosen) {
            if (haveFirst) {
                chosen = first;
            } else {
                const double x = std::clamp(a.x + 6.0, bounds.x, std::max(bounds.x, bounds.right() - s.width));
                const double y = std::clamp(a.y + 6.0, bounds.y, std::max(bounds.y, bounds.bottom() - s.height));
                chosen = PixelRect{x, y, s.width, s.height};
            }
        }
        placed.push_back(*chosen);
        blocked.push_back(*chosen);
    }
    return placed;
}

}  // namespace

std::vector<PixelRect> placeLabels(std::span<const PixelPoint> anchors, std::span<const LabelSize> sizes,
                                   const PixelRect& bounds, std::span<const PixelRect> obstacles, double markerPx) {
    std::vector<PixelRect> placed;
    for (const std::optional<PixelRect>& box : placeEach(anchors, sizes, bounds, obstacles, markerPx, true)) {
        placed.push_back(*box);
    }
    return placed;
}

std::vector<std::optional<PixelRect>> placeFreeLabels(std::span<const PixelPoint> anchors,
                                                      std::span<const LabelSize> sizes, const PixelRect& bounds,
                                                      std::span<const PixelRect> obstacles, double markerPx) {
    return placeEach(anchors, sizes, bounds, obstacles, markerPx, false);
}

std::vector<PixelRect> segmentObstacles(const PixelPoint& a, const PixelPoint& b, double stepPx, double sizePx) {
    const auto steps = static_cast<std::size_t>(std::min(length(b.x - a.x, b.y - a.y) / stepPx, 10000.0)) + 1;
    std::vector<PixelRect> squares;
    squares.reserve(steps + 1);
    for (std::size_t i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        const double x = a.x + (b.x - a.x) * t;
        const double y = a.y + (b.y - a.y) * t;
        squares.push_back({x - sizePx / 2.0, y - sizePx / 2.0, sizePx, sizePx});
    }
    return squares;
}

}  // namespace vantorel::picture
