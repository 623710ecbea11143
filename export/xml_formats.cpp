// SPDX-License-Identifier: GPL-3.0-or-later
// The XML formats of the line: KML for map tools, GPX for handheld GPS units.

#include "export/other_formats.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"
#include "geodesy/joined.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// KML's "lon,lat".
std::string kmlPosition(const DegreePoint& p) { return joined({microdegreeText(p.lonDeg), ",", microdegreeText(p.latDeg)}); }

// The widths 2 and 3 set the degree digits of latitude and longitude, as in "N420710 W0765407".
// Only whole-second angles have this form, so a decimal-minute point must not be passed here.
std::string wholeSecondPair(const TextPoint& p) { return joined({p.lat.wholeSecondText(2), " ", p.lon.wholeSecondText(3)}); }

// The KML placemark and the GPX route both take their description from here, so the two files
// state the line in the same words.
std::string lineDescription(const ExportLine& in) {
    return joined({"Finish line ", in.facts.summary(), ", between the whole-second points ",
                   wholeSecondPair(in.points.second1), " and ", wholeSecondPair(in.points.second2)});
}

// The document, or why it cannot be written: a character that XML cannot carry is refused,
// not left out.
Result<std::string> finished(const XmlWriter& xml, std::string bytes, std::string_view format) {
    if (xml.hasError()) {
        return refused(joined({"The ", format, " file cannot be written: ", xml.error()}));
    }
    return bytes;
}

}  // namespace

// Reading comes first: a field that cannot be read ends the call with the reader's own refusal,
// before any XML is begun.
Result<std::string> buildKml(const AirspaceFields& f, const Heights& heights) {
    const Result<ExportLine> in = readExportLine(f, heights);
    if (!in) {
        return in.refusal();
    }
    return kmlBytes(*in);
}

// The writer appends as it is called, so the order of the calls is the order of the document: the
// line's placemark, then one for each of three points. No call is checked on its own, because the
// writer keeps its first fault until the end.
Result<std::string> kmlBytes(const ExportLine& line) {
    std::string bytes;
    XmlWriter xml(bytes);
    xml.writeStartDocument();
    xml.writeStartElement("kml");
    xml.writeDefaultNamespace("http://www.opengis.net/kml/2.2");
    xml.writeStartElement("Document");
    xml.writeTextElement("name", "VANTOREL");

    xml.writeStartElement("Placemark");
    xml.writeTextElement("name", "VANTOREL finish line");
    xml.writeTextElement("description", lineDescription(line));
    // The line may come back as several pieces. A Placemark holds one geometry, so they then need
    // a MultiGeometry around them. The test after the loop must stay the same as this one, or its
    // end tag would close the Placemark instead.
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

    const auto named = namedPoints(line.points);
    // The last two named points are left out: they are the ends of the line already drawn above.
    for (std::size_t i = 0; i < 3; ++i) {  // endpoint 1, the centre, endpoint 2
        xml.writeStartElement("Placemark");
        xml.writeTextElement("name", named.at(i).name);
        xml.writeTextElement("description",
                             joined({named.at(i).point.degreeSignText(), "; finish line ", line.facts.summary()}));
        xml.writeStartElement("Point");
        xml.writeTextElement("coordinates", kmlPosition(named.at(i).point.degrees()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // This also closes Document and kml, which have no end call of their own.
    xml.writeEndDocument();
    return finished(xml, std::move(bytes), "KML");
}

Result<std::string> buildGpx(const AirspaceFields& f, const Heights& heights) {
    const Result<ExportLine> in = readExportLine(f, heights);
    if (!in) {
        return in.refusal();
    }
    return gpxBytes(*in);
}

// GPX fixes the order of elements: waypoints before the route, and name, desc, sym within a
// waypoint.
Result<std::string> gpxBytes(const ExportLine& line) {
    std::string bytes;
    XmlWriter xml(bytes);
    xml.writeStartDocument();
    xml.writeStartElement("gpx");
    xml.writeDefaultNamespace("http://www.topografix.com/GPX/1/1");
    xml.writeAttribute("version", "1.1");
    xml.writeAttribute("creator", "Vantorel");
    // Call this directly after writeStartElement: the writer refuses attributes once a child or
    // text has closed the start tag.
    const auto position = [&](const TextPoint& p) {
        const DegreePoint d = p.degrees();
        // GPX takes longitudes from -180 up to, not including, 180.
        xml.writeAttribute("lat", microdegreeText(d.latDeg));
        // Rounding comes before the wrap. 179.9999997 rounds to 180 and then becomes -180; wrapped
        // first, it would stay as it is and be printed as "180.000000".
        xml.writeAttribute("lon", microdegreeText(longitudeFromMinus180Deg(roundedToMicrodegrees(d.lonDeg))));
    };
    const std::string summary = line.facts.summary();
    for (const NamedPoint& p : namedPoints(line.points)) {
        xml.writeStartElement("wpt");
        position(p.point);
        xml.writeTextElement("name", p.name);
        xml.writeTextElement("desc", joined({p.wholeSecond ? wholeSecondPair(p.point) : p.point.degreeSignText(),
                                             "; finish line ", summary}));
        xml.writeTextElement("sym", "Waypoint");
        xml.writeEndElement();
    }
    xml.writeStartElement("rte");
    xml.writeTextElement("name", "VANTOREL finish line");
    xml.writeTextElement("desc", lineDescription(line));
    for (const NamedPoint& p : namedPoints(line.points)) {
        // Only the two whole-second points make up the route, so it runs straight from one to the
        // other without the centre.
        if (p.wholeSecond) {
            xml.writeStartElement("rtept");
            position(p.point);
            xml.writeTextElement("name", p.name);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return finished(xml, std::move(bytes), "GPX");
}

}  // namespace vantorel
