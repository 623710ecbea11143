// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The geometry of the picture of a solved line, in plain numbers: where each point lands,
// which whole seconds surround an end, how long the scale bar is and where the labels go.
// Standard library only, so that it is tested without painting anything.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "geodesy/constants.h"
#include "geodesy/line_state.h"
#include "solver/line_solution.h"

namespace vantorel::picture {

// Feet of arc per radian on the program's sphere (111.195 km to the degree, 3280.8 ft to the
// km): about 20.9 million feet.
inline constexpr double kFeetPerRadian = kDegreesPerHalfTurn / kPi * kKmPerDegree * kFeetPerKm;

// Feet east and north of the picture's centre point.
struct EastNorthFeet {
    double eastFt = 0.0;
    double northFt = 0.0;
};

// The local flat projection of the picture: azimuthal equidistant about `centre`, in feet.
// Every point lands at its true great-circle distance from the centre and in its true
// direction, so the line through the centre is drawn straight and at its true length, for
// any length. What it bends is across that direction: a distance between two points away
// from the centre comes out too long by the factor c / sin c (c the arc from the centre),
// about 1 + c^2 / 6. On a picture W pixels across L feet, two points at its edge (c =
// L / 2R, R the feet per radian) are then off by W L^2 / (24 R^2) pixels, under one pixel
// while L < R sqrt(24 / W): about 2.96 million feet (560 statute miles) at 1200 pixels,
// 2.1 million at 2400. (A plain east-north grid scaled by the centre's cosine would hold
// only W L tan(lat) / (4R) < 1, about 70,000 feet at 45 degrees and 1200 pixels.)
// Latitudes and longitudes in radians; the longitude difference is taken the short way round
// (longitudeWithinHalfTurn) first.
EastNorthFeet projectFeet(const GeoPoint& point, const GeoPoint& centre);

// A whole-second text as the engine writes it, read back to radians: "N420710" (hemisphere
// letter N or S, 2 degree digits, 2 minute digits, 2 second digits) and "W0765407" (E or W,
// 3 degree digits). Nothing else is accepted, minutes and seconds above 59 included.
std::optional<double> wholeSecondLatRadians(std::string_view text);
std::optional<double> wholeSecondLonRadians(std::string_view text);

// The five points that the picture shows, in this order.
enum class PicturePoint { Endpoint1, Center, Endpoint2, Nearest1, Nearest2 };
inline constexpr std::size_t kPicturePoints = 5;
using FivePoints = std::array<GeoPoint, kPicturePoints>;

// The five points of a solved line (radians): the computed ones from `solution`, the
// whole-second ones read from their texts. Empty when a whole-second text is not one.
std::optional<FivePoints> fivePointsOf(const LineResult& line);

// The five points projected about the line's centre.
std::array<EastNorthFeet, kPicturePoints> projectFivePoints(const FivePoints& points);

// The longest round length (1, 2 or 5 times a power of ten) that is not longer than
// `atMost` (> 0). Units are the caller's.
double roundLength(double atMost);

// The whole arc-seconds around a coordinate (radians), as signed counts of seconds: the
// second at or below it, one below that, and the two above, so that the coordinate lies in
// the middle cell of three.
std::array<std::int64_t, 4> wholeSecondsAround(double angleRadians);
double secondsToRadians(std::int64_t seconds);

// Pixels: x to the right, y down.
struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

struct PixelRect {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool intersects(const PixelRect& other) const;
    [[nodiscard]] bool contains(const PixelRect& other) const;
};

// Feet to pixels: north up, the same scale both ways.
struct PixelFrame {
    double pixelsPerFoot = 1.0;
    PixelPoint centrePx;  // where east 0, north 0 lands
    [[nodiscard]] PixelPoint toPixels(const EastNorthFeet& p) const;
};

// The frame that fits the points into `area` with the largest scale, their box centred in
// it. A box smaller than `minimumFt` each way is treated as that size, so that points that
// coincide still get a finite scale.
PixelFrame fitFrame(std::span<const EastNorthFeet> points, const PixelRect& area, double minimumFt);

// A scale bar of round lengths: feet, and metres on the program's 3280.8 ft to the km, each
// at most `maxPx` long at the frame's scale.
struct ScaleBar {
    double feet = 0.0;
    double feetPx = 0.0;
    double metres = 0.0;
    double metresPx = 0.0;
};
ScaleBar scaleBarFor(double pixelsPerFoot, double maxPx);

// Width and height of a label, pixels.
struct LabelSize {
    double width = 0.0;
    double height = 0.0;
};

// Places one label per anchor, in order, each where it overlaps no label placed before it,
// no obstacle and no other anchor's marker (a square of `markerPx` about it), and lies
// inside `bounds`: the first free spot going round the anchor at growing distances. A
// label that finds none is put at its nearest spot inside `bounds`.
std::vector<PixelRect> placeLabels(std::span<const PixelPoint> anchors, std::span<const LabelSize> sizes,
                                   const PixelRect& bounds, std::span<const PixelRect> obstacles, double markerPx);

// As placeLabels, but a label that finds no free spot is left out (std::nullopt) rather than
// put over what is there, and takes no room from the labels after it.
std::vector<std::optional<PixelRect>> placeFreeLabels(std::span<const PixelPoint> anchors,
                                                      std::span<const LabelSize> sizes, const PixelRect& bounds,
                                                      std::span<const PixelRect> obstacles, double markerPx);

// Small squares along a segment, every `stepPx`, for labels to keep off the drawn line.
std::vector<PixelRect> segmentObstacles(const PixelPoint& a, const PixelPoint& b, double stepPx, double sizePx);

}  // namespace vantorel::picture
