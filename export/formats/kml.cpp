// SPDX-License-Identifier: GPL-3.0-or-later
// KML for map tools: a line's Placemarks, and a contest's lines in a Folder each.

#include "core/joined.h"
#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/number_text.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"
#include "geodesy/constants.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// KML's "lon,lat".
std::string kmlPosition(const DegreePoint& p) {
    return joined({microdegreeText(p.lonDeg), ",", microdegreeText(p.latDeg)});
}

// A height in feet as KML's metres, at the program's 3.2808 feet to the metre, to the
// centimetre.
std::string metresText(double feet) { return fixedText(feet / (kFeetPerKm / kMetresPerKm), 2); }

// The finish window: the wall that stands on the whole-second segment from the minimum to the
// maximum finish height, translucent with an outline, so that it is seen in a viewer that
// shows heights. Split at the 180th meridian as the line is.
void writeFinishWindow(XmlWriter& xml, const ExportLine& line, const std::vector<std::array<DegreePoint, 2>>& pieces) {
    const std::string bottom = metresText(line.facts.heights.minimumFt);
    const std::string top = metresText(line.facts.heights.maximumFt);
    const auto corner = [](const DegreePoint& p, const std::string& metres) {
        return joined({kmlPosition(p), ",", metres});
    };
    xml.writeStartElement("Placemark");
    xml.writeTextElement("name", joined({line.name, " finish window"}));
    xml.writeTextElement("description",
                         joined({"The finish window: from ", numberText(line.facts.heights.minimumFt), " ft to ",
                                 std::to_string(line.facts.heights.maximumFt),
                                 " ft above mean sea level between the whole-second points ",
                                 wholeSecondPair(line.points.second1), " and ", wholeSecondPair(line.points.second2)}));
    xml.writeStartElement("Style");
    xml.writeStartElement("LineStyle");
    xml.writeTextElement("color", "ff1c1ce0");  // red, opaque: aabbggrr
    xml.writeTextElement("width", "2");
    xml.writeEndElement();
    xml.writeStartElement("PolyStyle");
    xml.writeTextElement("color", "661c1ce0");  // the same red, two fifths opaque
    xml.writeEndElement();
    xml.writeEndElement();
    if (pieces.size() > 1) {
        xml.writeStartElement("MultiGeometry");
    }
    for (const auto& piece : pieces) {
        xml.writeStartElement("Polygon");
        xml.writeTextElement("altitudeMode", "absolute");
        xml.writeStartElement("outerBoundaryIs");
        xml.writeStartElement("LinearRing");
        xml.writeTextElement(
            "coordinates", joined({corner(piece[0], bottom), " ", corner(piece[1], bottom), " ", corner(piece[1], top),
                                   " ", corner(piece[0], top), " ", corner(piece[0], bottom)}));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (pieces.size() > 1) {
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// A KML document up to its Document's name.
void startKml(XmlWriter& xml, std::string_view documentName) {
    xml.writeStartDocument();
    xml.writeStartElement("kml");
    xml.writeDefaultNamespace("http://www.opengis.net/kml/2.2");
    xml.writeStartElement("Document");
    xml.writeTextElement("name", documentName);
}

// A line's placemarks (the line on the ground, the finish window, endpoint 1, the centre,
// endpoint 2) at the writer's place in a KML document.
void writeKmlPlacemarks(XmlWriter& xml, const ExportLine& line) {
    xml.writeStartElement("Placemark");
    xml.writeTextElement("name", joined({line.name, " finish line"}));
    xml.writeTextElement("description", lineDescription(line));
    const auto pieces = piecesWithin180(line.points.second1.degrees(), line.points.second2.degrees());
    if (pieces.size() > 1) {
        xml.writeStartElement("MultiGeometry");
    }
    for (const auto& piece : pieces) {
        xml.writeStartElement("LineString");
        xml.writeTextElement("tessellate", "1");
        xml.writeTextElement("coordinates", joined({kmlPosition(piece[0]), " ", kmlPosition(piece[1])}));
        xml.writeEndElement();
    }
    if (pieces.size() > 1) {
        xml.writeEndElement();
    }
    xml.writeEndElement();

    writeFinishWindow(xml, line, pieces);

    const std::string summary = line.facts.summary();
    const auto named = namedPoints(line.points, line.name, "");
    for (std::size_t i = 0; i < 3; ++i) {  // endpoint 1, the centre, endpoint 2
        xml.writeStartElement("Placemark");
        xml.writeTextElement("name", named.at(i).name);
        xml.writeTextElement("description", joined({named.at(i).point.degreeSignText(), "; finish line ", summary}));
        xml.writeStartElement("Point");
        xml.writeTextElement("coordinates", kmlPosition(named.at(i).point.degrees()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
}

void startKmlContest(ContestFile& file) { startKml(file.xml, file.documentName); }

Result<void> addKml(ContestFile& file, const LineTexts& fields, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> line = namedExportLine(fields, heights, options);
    if (!line) {
        return line.refusal();
    }
    file.xml.writeStartElement("Folder");
    file.xml.writeTextElement("name", line->name);
    writeKmlPlacemarks(file.xml, *line);
    file.xml.writeEndElement();
    return {};
}

Result<void> finishKml(ContestFile& file) {
    file.xml.writeEndDocument();
    return {};
}

}  // namespace

Result<std::string> buildKml(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> in = namedExportLine(f, heights, options);
    if (!in) {
        return in.refusal();
    }
    return kmlBytes(*in);
}

Result<std::string> kmlBytes(const ExportLine& line) {
    std::string bytes;
    XmlWriter xml(bytes);
    startKml(xml, line.name);
    writeKmlPlacemarks(xml, line);
    xml.writeEndDocument();
    return finishedXml(xml, std::move(bytes), "KML");
}

const FormatWriter kKmlWriter{buildKml, startKmlContest, addKml, finishKml};

}  // namespace vantorel
