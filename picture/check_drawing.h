// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture of flight logs checked against a line, described once: the judged line, its
// ends and centre; every flight's track near it, its fixes as small marks, each crossing
// marked and labelled with its time, the crossing that counts emphasised, gaps dashed; for a
// single flight a side view of its height along the track with the minimum and maximum
// finish heights; and a legend that tells the tracks apart by colour and by marker. The SVG
// (buildCheckSvg) and the PNG and the window's picture (picture/line_picture.h) are this
// drawing. Standard library only.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "flight/crossing.h"
#include "picture/drawing.h"

namespace vantorel::picture {

// The tracks drawn each in its own colour and marker, and named in the legend; the others are
// drawn alike, their counting crossings marked, and counted as "and N more".
inline constexpr std::size_t kNamedTracks = 12;
// At most this many crossings are labelled with their time (the counting ones first).
inline constexpr std::size_t kMaxCrossingLabels = 40;

// What the picture shows.
struct CheckPicture {
    const flight::JudgedLine* line = nullptr;
    bool computed = false;  // the computed endpoints were judged, not the published ones
    std::string lineName;   // empty: nobody named it
    std::string end1Text;   // the ends' positions as the line's texts give them ("N420710 W0765407"), or empty
    std::string end2Text;
    std::optional<double> baseFt;  // the minimum and maximum finish heights
    std::optional<double> topsFt;
    std::vector<std::string> names;                 // one per flight, as the legend names it
    std::span<const flight::FlightReport> reports;  // in the order given
    std::optional<std::size_t> picked;              // a flight picked out (drawn on top, its crossings labelled)
};

// The name of a flight in the legend: its competition number, else its pilot, else its file's
// name without the folders.
std::string trackName(const std::string& file, const flight::FlightReport& report);

// The drawing, kPictureWidthPx wide; its height depends on whether the side view is drawn
// (one flight with heights).
Drawing checkDrawing(const CheckPicture& picture);

// The height of the drawing at `widthPx`, in its proportions, rounded.
int checkPictureHeightFor(const Drawing& drawing, int widthPx);

// The SVG document (UTF-8) of checkDrawing, `widthPx` wide; refused as checkPictureWidth
// refuses.
Result<std::string> buildCheckSvg(const CheckPicture& picture, int widthPx);

}  // namespace vantorel::picture
