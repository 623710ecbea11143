// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of each format that one line contributes to a file, so that a file of one line
// and a file of a contest's lines are made of the same pieces. Inside the export only.

#include <optional>
#include <set>
#include <string>

#include "export/json_writer.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"

namespace vantorel {

// A line read from its fields and named; the name checked for a file of UTF-8 text.
Result<ExportLine> namedExportLine(const AirspaceFields& fields, const Heights& heights, const ExportOptions& options);

// The OpenAir block of a line: its comment lines, then the airspace, each line ended by CR LF,
// as UTF-8 (the caller turns it into 8-bit text).
Result<std::string> openAirBlock(const AirspaceFields& fields, const ExportLine& line,
                                 std::optional<double> corridorWidthFt);

// The four features of a line (the line, the centre, endpoint 1, endpoint 2); with
// `lineProperty`, each names its line in a property "line" (a file of several lines).
JsonArray geoJsonFeatures(const ExportLine& line, bool lineProperty);

// A line's placemarks (the line on the ground, the finish window, endpoint 1, the centre,
// endpoint 2) at the writer's place in a KML document.
void writeKmlPlacemarks(XmlWriter& xml, const ExportLine& line);

// A line's five waypoints, and its route, at the writer's place in a GPX document.
void writeGpxWaypoints(XmlWriter& xml, const ExportLine& line);
void writeGpxRoute(XmlWriter& xml, const ExportLine& line);

// The start of a GPX document, and a KML document's up to its Document's name.
void startGpx(XmlWriter& xml);
void startKml(XmlWriter& xml, std::string_view documentName);

// The CUP header row, and the rows of a line's five waypoints with the codes of `prefix`.
inline constexpr std::string_view kCupHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
std::string cupRows(const ExportLine& line, std::string_view codePrefix);

// The document, or why it cannot be written: a character that XML cannot carry is refused,
// not left out.
Result<std::string> finishedXml(const XmlWriter& xml, std::string bytes, std::string_view format);

}  // namespace vantorel
