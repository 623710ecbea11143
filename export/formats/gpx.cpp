// SPDX-License-Identifier: GPL-3.0-or-later
// GPX 1.1 for GPS units: a line's waypoints and route, and a contest's waypoints then its routes.

#include "core/joined.h"
#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/number_text.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"

namespace vantorel {

namespace {

void writeGpxPosition(XmlWriter& xml, const TextPoint& p) {
    const DegreePoint d = p.degrees();
    // GPX takes longitudes from -180 up to, not including, 180.
    xml.writeAttribute("lat", microdegreeText(d.latDeg));
    xml.writeAttribute("lon", microdegreeText(longitudeFromMinus180Deg(roundedToMicrodegrees(d.lonDeg))));
}

// The start of a GPX document.
void startGpx(XmlWriter& xml) {
    xml.writeStartDocument();
    xml.writeStartElement("gpx");
    xml.writeDefaultNamespace("http://www.topografix.com/GPX/1/1");
    xml.writeAttribute("version", "1.1");
    xml.writeAttribute("creator", "Vantorel");
}

// A line's five waypoints, and its route, at the writer's place in a GPX document.
void writeGpxWaypoints(XmlWriter& xml, const ExportLine& line) {
    const std::string summary = line.facts.summary();
    for (const NamedPoint& p : namedPoints(line.points, line.name, "")) {
        xml.writeStartElement("wpt");
        writeGpxPosition(xml, p.point);
        xml.writeTextElement("name", p.name);
        xml.writeTextElement("desc", joined({p.wholeSecond ? wholeSecondPair(p.point) : p.point.degreeSignText(),
                                             "; finish line ", summary}));
        xml.writeTextElement("sym", "Waypoint");
        xml.writeEndElement();
    }
}

void writeGpxRoute(XmlWriter& xml, const ExportLine& line) {
    xml.writeStartElement("rte");
    xml.writeTextElement("name", joined({line.name, " finish line"}));
    xml.writeTextElement("desc", lineDescription(line));
    for (const NamedPoint& p : namedPoints(line.points, line.name, "")) {
        if (p.wholeSecond) {
            xml.writeStartElement("rtept");
            writeGpxPosition(xml, p.point);
            xml.writeTextElement("name", p.name);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

void startGpxContest(ContestFile& file) { startGpx(file.xml); }

// GPX wants every waypoint before the first route: the lines wait for their routes.
Result<void> addGpx(ContestFile& file, const LineTexts& fields, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> line = namedExportLine(fields, heights, options);
    if (!line) {
        return line.refusal();
    }
    writeGpxWaypoints(file.xml, *line);
    file.routes.push_back(*line);
    return {};
}

Result<void> finishGpx(ContestFile& file) {
    for (const ExportLine& line : file.routes) {
        writeGpxRoute(file.xml, line);
        file.handOn();
    }
    file.xml.writeEndDocument();
    return {};
}

}  // namespace

Result<std::string> buildGpx(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> in = namedExportLine(f, heights, options);
    if (!in) {
        return in.refusal();
    }
    return gpxBytes(*in);
}

Result<std::string> gpxBytes(const ExportLine& line) {
    std::string bytes;
    XmlWriter xml(bytes);
    startGpx(xml);
    writeGpxWaypoints(xml, line);
    writeGpxRoute(xml, line);
    xml.writeEndDocument();
    return finishedXml(xml, std::move(bytes), "GPX");
}

const FormatWriter kGpxWriter{buildGpx, startGpxContest, addGpx, finishGpx};

}  // namespace vantorel
