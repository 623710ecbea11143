// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The builders of every format, each defined in the file of its format (export/formats/).

#include <optional>
#include <string>
#include <string_view>

#include "export/airspace_file.h"
#include "export/text_positions.h"

namespace vantorel {

// The 17-line airspace file, CR LF after every line, 8-bit (ISO 8859-1) text, the line's name
// in TITLE=. Its two numbers (the length in miles, the minimum height) are written with a full
// stop whatever the regional settings: the navigation software that reads the file takes a
// comma for the end of the number.
Result<std::string> buildAirspaceFile(const LineTexts& fields, const Heights& heights,
                                      std::string_view name = "VANTOREL");

// The solved line in the formats that other programs read, standard library only: each gives
// the file's bytes, or refuses with the reason. Each builder expects the fields of a
// successful Calculate and refuses anything else with a message that names the field (the
// whole-second endpoints missing: "solve the line first"). Longitudes are written within -180
// to 180 whatever the texts hold. The line's name (ExportOptions) names the airspace, the
// placemarks, waypoints and features; without one it is VANTOREL and the bytes are as ever.

// OpenAir airspace, as both lenient and strict OpenAir readers take it: class `AC UNC`
// with `AY CTR`, heights as "1500ft AMSL" (a height below sea level is refused: OpenAir
// heights carry no sign), comment lines with the centre, endpoints, length and bearing.
// Without a corridor the ring is the two whole-second points closed back to endpoint 1
// (readers that need three points load it as a line of no area). With corridorWidthFt
// (feet, more than 0, at most kMaxCorridorWidthFt) it is a rectangle of that total width
// around the whole-second segment: four corners to a hundredth of a second and the first
// repeated to close it. Latin-1 text, CR LF line ends.
Result<std::string> buildOpenAir(const LineTexts& fields, const Heights& heights, const ExportOptions& options = {});

// GeoJSON (RFC 7946, decimal degrees to 6 places, longitude first): a FeatureCollection with
// the line through the two whole-second points (a MultiLineString split at the 180th
// meridian when it crosses it) and the centre and the two computed endpoints as points.
// Heights, length and heading are properties; coordinate texts are `lat_text`/`lon_text`
// in the form 42°07.037'N, which no reader takes for a time of day. UTF-8.
Result<std::string> buildGeoJson(const LineTexts& fields, const Heights& heights, const ExportOptions& options = {});

// KML 2.2: a Placemark with the whole-second LineString on the ground (a MultiGeometry of two
// split at the 180th meridian), the finish window (a polygon standing on that segment from the
// minimum to the maximum finish height, absolute, in metres), and Placemarks for endpoint 1,
// the centre and endpoint 2; heights, length and heading in the descriptions. UTF-8.
Result<std::string> buildKml(const LineTexts& fields, const Heights& heights, const ExportOptions& options = {});

// GPX 1.1: waypoints for endpoint 1, the centre, endpoint 2 and the two whole-second
// points, and a route through the whole-second points. UTF-8.
Result<std::string> buildGpx(const LineTexts& fields, const Heights& heights, const ExportOptions& options = {});

// SeeYou CUP waypoints: the header row, then one row per point (endpoint 1, centre,
// endpoint 2, the two whole-second points), latitude DDMM.mmmN, longitude DDDMM.mmmE, no
// elevation (the ground height is not known here), style 1, the length, heading and heights
// in the description. CR LF line ends, UTF-8 (ASCII without a name of the user's).
Result<std::string> buildCup(const LineTexts& fields, const Heights& heights, const ExportOptions& options = {});

// The same files from a line that readExportLine has already read from the fields and
// heights (its name set): the same bytes and refusals as the builders above give for those
// fields and heights, for a caller that writes one line in several formats and reads it once.
Result<std::string> openAirBytes(const LineTexts& fields, const ExportLine& line,
                                 std::optional<double> corridorWidthFt = std::nullopt);
Result<std::string> geoJsonBytes(const ExportLine& line);
Result<std::string> kmlBytes(const ExportLine& line);
Result<std::string> gpxBytes(const ExportLine& line);
Result<std::string> cupBytes(const ExportLine& line);

}  // namespace vantorel
