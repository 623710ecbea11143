// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The formats an export writes, by the names the command line gives them, and the one place
// that turns a format, the field texts and the answers into a file's bytes. The command line
// and the window's Export As both build through here, so the same texts and answers give the
// same bytes whichever asks.

#include <optional>
#include <string>
#include <string_view>

#include "export/airspace_file.h"

namespace vantorel {

enum class ExportFormat { KeywordFile, OpenAir, GeoJson, Kml, Gpx, Cup, Svg, Png };

// The format of a command-line name ("tnp", "openair", "geojson", "kml", "gpx", "cup", "svg",
// "png"); empty for any other text.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);

// The pictures draw the line and need no heights; every other format is an airspace file.
bool isPictureFormat(ExportFormat format);

// The bytes of an airspace file in that format (not a picture): the keyword file with the
// user's regional number format, OpenAir as a ring of the whole-second points or, with
// corridorWidthFt, as a corridor of that total width. A corridor for another format, or a
// picture format, is refused with a message.
FileBytes buildAirspaceExport(ExportFormat format, const AirspaceFields& fields, const Heights& heights,
                              std::optional<double> corridorWidthFt = std::nullopt);

// A corridor width as typed: a length in feet as the length field is read ("100", "100 ft"),
// more than 0 and at most kMaxCorridorWidthFt feet.
struct CorridorWidth {
    enum class Status { Accepted, Refused, OutOfRange };
    Status status = Status::Refused;
    double feet = 0.0;    // when Accepted
    std::string refusal;  // when Refused: the length reader's reason, e.g. "\"1,000\" uses digit grouping; type 1000"
};
CorridorWidth readCorridorWidth(std::string_view typed);

}  // namespace vantorel
