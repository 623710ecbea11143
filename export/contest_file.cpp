// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/contest_file.h"

#include <vector>

#include "export/format_pieces.h"
#include "export/json_writer.h"
#include "export/latin1.h"
#include "export/line_name.h"
#include "export/other_formats.h"
#include "export/xml_writer.h"

namespace vantorel {

struct ContestFileWriter::State {
    ExportFormat format;
    std::string documentName;
    std::function<void(std::string_view)> sink;
    std::string out;  // bytes made and not yet handed on
    std::size_t lines = 0;
    JsonWriter json{out};
    XmlWriter xml{out};
    // GPX wants every waypoint before the first route: the lines wait here for their routes,
    // a few hundred bytes each.
    std::vector<ExportLine> routes;
    std::set<std::string> cupCodes;

    void handOn() {
        if (!out.empty()) {
            sink(out);
            out.clear();
        }
    }
};

ContestFileWriter::ContestFileWriter(ExportFormat format, std::string documentName,
                                     std::function<void(std::string_view)> sink)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.format = format;
    s.documentName = std::move(documentName);
    s.sink = std::move(sink);
    switch (format) {
        case ExportFormat::GeoJson:
            s.json.beginObject();
            s.json.key("features");
            s.json.beginArray();
            break;
        case ExportFormat::Kml: startKml(s.xml, s.documentName); break;
        case ExportFormat::Gpx: startGpx(s.xml); break;
        case ExportFormat::Cup: s.out += kCupHeader; break;
        default: break;
    }
    s.handOn();
}

ContestFileWriter::~ContestFileWriter() = default;

Result<void> ContestFileWriter::refusesFormat(ExportFormat format) {
    if (isPictureFormat(format)) {
        return refused(
            "a picture shows one line at its true scale, and a contest's lines lie miles apart: draw each line with "
            "its own export --format svg or png");
    }
    return {};
}

Result<void> ContestFileWriter::add(const AirspaceFields& fields, const Heights& heights,
                                    const ExportOptions& options) {
    State& s = *state_;
    if (Result<void> format = refusesFormat(s.format); !format) {
        return format;
    }
    if (options.corridorWidthFt && s.format != ExportFormat::OpenAir) {
        return refused("a corridor is written as OpenAir only");
    }
    if (s.format == ExportFormat::KeywordFile || s.format == ExportFormat::OpenAir) {
        // Each block is the file of its line alone.
        Result<std::string> block = buildAirspaceExport(s.format, fields, heights, options);
        if (!block) {
            return std::move(block).refusal();
        }
        if (s.format == ExportFormat::OpenAir && s.lines > 0) {
            s.out += "\r\n";
        }
        s.out += *block;
    } else {
        const Result<ExportLine> line = namedExportLine(fields, heights, options);
        if (!line) {
            return line.refusal();
        }
        switch (s.format) {
            case ExportFormat::GeoJson:
                for (const JsonValue& feature : geoJsonFeatures(*line, true)) {
                    s.json.value(feature);
                }
                if (!s.json.ok()) {
                    return refused("The GeoJSON file cannot be written: " + s.json.error());
                }
                break;
            case ExportFormat::Kml:
                s.xml.writeStartElement("Folder");
                s.xml.writeTextElement("name", line->name);
                writeKmlPlacemarks(s.xml, *line);
                s.xml.writeEndElement();
                break;
            case ExportFormat::Gpx:
                writeGpxWaypoints(s.xml, *line);
                s.routes.push_back(*line);
                break;
            case ExportFormat::Cup: s.out += cupRows(*line, cupCodePrefix(line->name, s.cupCodes)); break;
            default: break;
        }
        if (s.xml.hasError()) {
            return refused("The file cannot be written: " + s.xml.error());
        }
    }
    ++s.lines;
    s.handOn();
    return {};
}

Result<void> ContestFileWriter::finish() {
    State& s = *state_;
    switch (s.format) {
        case ExportFormat::GeoJson:
            s.json.endArray();
            s.json.member("type", "FeatureCollection");
            s.json.endObject();
            if (!s.json.finished()) {
                return refused("The GeoJSON file cannot be written: " + s.json.error());
            }
            break;
        case ExportFormat::Kml: s.xml.writeEndDocument(); break;
        case ExportFormat::Gpx:
            for (const ExportLine& line : s.routes) {
                writeGpxRoute(s.xml, line);
                s.handOn();
            }
            s.xml.writeEndDocument();
            break;
        default: break;
    }
    if (s.xml.hasError()) {
        return refused("The file cannot be written: " + s.xml.error());
    }
    s.handOn();
    return {};
}

}  // namespace vantorel
