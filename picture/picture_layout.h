// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the parts of the picture of a line go, how they are coloured and in which fonts, in
// the picture's own pixels (north up). The drawing of the picture (picture/line_drawing.cpp)
// takes them from here.

#include <cstdint>

#include "picture/font_widths.h"
#include "picture/picture_geometry.h"

namespace vantorel::picture {

// The picture is laid out on this many pixels; a picture of another width is the same
// picture scaled, its height in the same proportion.
inline constexpr int kPictureWidthPx = 1200;
inline constexpr int kPictureHeightPx = 900;

// Widths that a picture may have, pixels: below this the labels are not legible; above it a
// PNG would need hundreds of megabytes.
inline constexpr int kMinimumWidthPx = 200;
inline constexpr int kMaximumWidthPx = 10000;
inline constexpr int kDefaultWidthPx = kPictureWidthPx;

// The height of a picture `widthPx` wide (kMinimumWidthPx to kMaximumWidthPx), rounded.
constexpr int pictureHeightFor(int widthPx) {
    return (2 * widthPx * kPictureHeightPx + kPictureWidthPx) / (2 * kPictureWidthPx);
}

// The points are fitted into the plot area; labels may use the whole picture but the title
// band, the north arrow, the scale bar and the legend.
inline constexpr PixelRect kPictureBounds{8, 8, kPictureWidthPx - 16, kPictureHeightPx - 16};
inline constexpr PixelRect kPlotArea{250, 150, 700, 580};
inline constexpr PixelRect kTitleBand{0, 0, kPictureWidthPx, 64};
inline constexpr PixelRect kNorthArrow{1110, 72, 70, 120};
inline constexpr PixelRect kScaleBand{16, 800, 470, 92};
inline constexpr PixelRect kLegendBand{600, 800, 592, 92};
// The locator: the world (longitude and latitude as plain lines, 360 by 180 degrees) with the
// line's place marked, and under it the sentence that says where the centre lies.
inline constexpr PixelRect kLocatorMap{16, 76, 224, 112};
inline constexpr double kLocatorSentenceTopPx = 192;

// A whole-second grid finer than this (pixels between lines) would be a grey smear.
inline constexpr double kFinestGridPx = 5.0;

// The longest scale bar, pixels.
inline constexpr double kScaleBarMaxPx = 300.0;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kLineRgb = 0x1f4e9e;    // the computed line and its points
inline constexpr std::uint32_t kSecondRgb = 0xc62828;  // the whole-second points and segment
inline constexpr std::uint32_t kGridRgb = 0xb8b8b8;    // the whole seconds around each end
inline constexpr std::uint32_t kTextRgb = 0x202020;
inline constexpr std::uint32_t kSeaRgb = 0xeef4fa;     // the locator's sea
inline constexpr std::uint32_t kLandRgb = 0xd6d6d6;    // its land
inline constexpr std::uint32_t kBorderRgb = 0x9a9a9a;  // its coasts and borders

// The fonts: the title, the caption under it, the north arrow's letter, the scale bar's and
// the legend's texts, and the labels' (the point's name, bold, above its text).
inline constexpr Font kTitleFont{22, true};
inline constexpr Font kCaptionFont{16, false};
inline constexpr Font kNorthFont{20, true};
inline constexpr Font kSmallFont{14, false};
inline constexpr Font kLabelNameFont{13, true};
inline constexpr Font kLabelTextFont{15, false};
// A marker's square that no label may cover, and the labels' order of placing (endpoint 1,
// endpoint 2, the centre, then the two whole seconds), as indices of PicturePoint.
inline constexpr double kLabelMarkerPx = 14.0;
inline constexpr std::size_t kLabelPlacingOrder[kPicturePoints] = {0, 2, 1, 3, 4};

// The names the labels give the points, in the order of PicturePoint.
inline constexpr const char* kPointNames[kPicturePoints] = {"Endpoint 1", "Center", "Endpoint 2",
                                                            "Nearest second, end 1", "Nearest second, end 2"};

}  // namespace vantorel::picture
