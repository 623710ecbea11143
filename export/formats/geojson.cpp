// SPDX-License-Identifier: GPL-3.0-or-later
// GeoJSON: a line's FeatureCollection, and a contest's lines in one whose features name their
// line.

#include "core/joined.h"
#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/json_writer.h"
#include "export/text_positions.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// The four features of a line (the line, the centre, endpoint 1, endpoint 2); with
// `lineProperty`, each names its line in a property "line" (a file of several lines).
JsonArray geoJsonFeatures(const ExportLine& read, bool lineProperty) {
    const LineFacts& facts = read.facts;
    const Heights& heights = facts.heights;
    const LineTextPoints& points = read.points;
    // GeoJSON puts longitude before latitude in a position, the reverse of how the text points are
    // written elsewhere; swapping the two would move the line to another place on the globe.
    const auto position = [](const DegreePoint& p) {
        return JsonValue(
            JsonArray{JsonValue(roundedToMicrodegrees(p.lonDeg)), JsonValue(roundedToMicrodegrees(p.latDeg))});
    };
    // The drawn line runs between the whole-second points, while the point features further down
    // show the unrounded centre and endpoints. A segment that crosses the 180th meridian comes
    // back in more than one piece, so that a map does not draw it the long way round the world.
    const auto pieces = piecesWithin180(points.second1.degrees(), points.second2.degrees());
    JsonArray lines;
    for (const auto& piece : pieces) {
        lines.emplace_back(JsonArray{position(piece[0]), position(piece[1])});
    }
    // One piece gives a LineString, whose coordinates are a list of positions, here lines[0].
    // Several give a MultiLineString, whose coordinates are a list of such lists, so the whole
    // array goes in.
    const JsonObject lineGeometry = pieces.size() == 1
                                        ? JsonObject{{"type", "LineString"}, {"coordinates", lines[0]}}
                                        : JsonObject{{"type", "MultiLineString"}, {"coordinates", JsonValue(lines)}};
    // Takes the object by value, so each feature gets its own copy to extend. In a file of one
    // line the object passes through unchanged.
    const auto properties = [&](JsonObject object) {
        if (lineProperty) {
            object.insert("line", read.name);
        }
        return object;
    };
    // The three points share the line's name as "name"; "role" is what tells them apart.
    const auto pointFeature = [&](std::string_view role, const TextPoint& p) {
        return JsonValue(JsonObject{
            {"type", "Feature"},
            {"geometry", JsonObject{{"type", "Point"}, {"coordinates", position(p.degrees())}}},
            {"properties", properties(JsonObject{{"name", read.name},
                                                 {"role", role},
                                                 {"lat_text", p.lat.degreeSignText(2)},
                                                 {"lon_text", p.lon.degreeSignText(3)}})},
        });
    };
    const JsonValue lineFeature(JsonObject{
        {"type", "Feature"},
        {"geometry", lineGeometry},
        {"properties",
         properties(JsonObject{
             {"name", read.name},
             {"role", "finish line"},
             {"base_ft_msl", heights.minimumFt},
             {"tops_ft_msl", static_cast<int>(heights.maximumFt)},
             {"length_ft", facts.lengthFt},
             {"heading_deg_true", facts.headingDeg},
             {"points", joined({points.second1.lat.wholeSecondText(2), " ", points.second1.lon.wholeSecondText(3), ", ",
                                points.second2.lat.wholeSecondText(2), " ", points.second2.lon.wholeSecondText(3)})},
         })},
    });
    return JsonArray{lineFeature, pointFeature("center", points.center), pointFeature("endpoint 1", points.endpoint1),
                     pointFeature("endpoint 2", points.endpoint2)};
}

// Leaves the object and its array open for addGeoJson to write into, and finishGeoJson closes
// them. "type" can follow "features" because the order of members in a JSON object carries no
// meaning.
void startGeoJson(ContestFile& file) {
    file.json.beginObject();
    file.json.key("features");
    file.json.beginArray();
}

Result<void> addGeoJson(ContestFile& file, const LineTexts& fields, const Heights& heights,
                        const ExportOptions& options) {
    // The line is read before anything is written, so a refused line leaves the JSON as it was.
    const Result<ExportLine> line = namedExportLine(fields, heights, options);
    if (!line) {
        return line.refusal();
    }
    for (const JsonValue& feature : geoJsonFeatures(*line, true)) {
        file.json.value(feature);
    }
    // Asked after each line, so a writer that has failed stops the export at that line and not at
    // the end.
    if (Result<void> written = file.json.status(); !written) {
        return refused("The GeoJSON file cannot be written: " + written.refusal().message);
    }
    return {};
}

Result<void> finishGeoJson(ContestFile& file) {
    // The array has to be closed before "type" is written, since a member belongs to the object
    // around it. finished() is asked after the outer object is closed.
    file.json.endArray();
    file.json.member("type", "FeatureCollection");
    file.json.endObject();
    if (!file.json.finished()) {
        return refused("The GeoJSON file cannot be written: " + file.json.status().refusal().message);
    }
    return {};
}

}  // namespace

Result<std::string> buildGeoJson(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> read = namedExportLine(f, heights, options);
    if (!read) {
        return read.refusal();
    }
    return geoJsonBytes(*read);
}

Result<std::string> geoJsonBytes(const ExportLine& read) {
    // Builds the whole document in memory instead of streaming it as the contest functions do. The
    // features need no "line" property, as they all belong to one line.
    const JsonValue collection(JsonObject{
        {"type", "FeatureCollection"},
        {"features", geoJsonFeatures(read, false)},
    });
    Result<std::string> document = jsonDocumentBytes(collection);
    if (!document) {
        return refused("The GeoJSON file cannot be written: " + document.refusal().message);
    }
    return document;
}

// The builder of a single line's file, then the three steps of a contest file in the order they
// run: start, add for each line, finish.
const FormatWriter kGeoJsonWriter{buildGeoJson, startGeoJson, addGeoJson, finishGeoJson};

}  // namespace vantorel
