// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the parts of the picture of a line go and how they are coloured, in the picture's
// logical pixels (1200 by 900, north up). Every drawing of the picture takes them from here:
// the desktop's (QPainter) and the web page's (SVG), so that both show the same picture.

#include <cstdint>

#include "picture/picture_geometry.h"

namespace vantorel::picture {

inline constexpr double kLayoutWidthPx = 1200;
inline constexpr double kLayoutHeightPx = 900;

// The points are fitted into the plot area; labels may use the whole picture but the title
// band, the north arrow, the scale bar and the legend.
inline constexpr PixelRect kPictureBounds{8, 8, kLayoutWidthPx - 16, kLayoutHeightPx - 16};
inline constexpr PixelRect kPlotArea{250, 150, 700, 580};
inline constexpr PixelRect kTitleBand{0, 0, kLayoutWidthPx, 64};
inline constexpr PixelRect kNorthArrow{1110, 72, 70, 120};
inline constexpr PixelRect kScaleBand{16, 800, 470, 92};
inline constexpr PixelRect kLegendBand{600, 800, 592, 92};

// A whole-second grid finer than this (pixels between lines) would be a grey smear.
inline constexpr double kFinestGridPx = 5.0;

// The longest scale bar, pixels.
inline constexpr double kScaleBarMaxPx = 300.0;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kLineRgb = 0x1f4e9e;    // the computed line and its points
inline constexpr std::uint32_t kSecondRgb = 0xc62828;  // the whole-second points and segment
inline constexpr std::uint32_t kGridRgb = 0xb8b8b8;    // the whole seconds around each end
inline constexpr std::uint32_t kTextRgb = 0x202020;

// The labels' fonts, pixels: the point's name (bold) above its text.
inline constexpr double kLabelNamePx = 13;
inline constexpr double kLabelTextPx = 15;
// A marker's square that no label may cover, and the labels' order of placing (endpoint 1,
// endpoint 2, the centre, then the two whole seconds), as indices of PicturePoint.
inline constexpr double kLabelMarkerPx = 14.0;
inline constexpr std::size_t kLabelPlacingOrder[kPicturePoints] = {0, 2, 1, 3, 4};

// The names the labels give the points, in the order of PicturePoint.
inline constexpr const char* kPointNames[kPicturePoints] = {"Endpoint 1", "Center", "Endpoint 2",
                                                            "Nearest second, end 1", "Nearest second, end 2"};

}  // namespace vantorel::picture
