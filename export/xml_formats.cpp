// SPDX-License-Identifier: GPL-3.0-or-later
// The XML formats of the line: KML for map tools, GPX for handheld GPS units.

#include <QXmlStreamWriter>

#include "export/other_formats.h"
#include "export/text_positions.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// KML's "lon,lat".
QString kmlPosition(const DegreePoint& p) {
    return microdegreeText(p.lonDeg) + QLatin1Char(',') + microdegreeText(p.latDeg);
}

QString wholeSecondPair(const TextPoint& p) {
    return p.lat.wholeSecondText(2) + QLatin1Char(' ') + p.lon.wholeSecondText(3);
}

QString lineDescription(const ExportLine& in) {
    return QStringLiteral("Finish line %1, between the whole-second points %2 and %3")
        .arg(in.facts.summary(), wholeSecondPair(in.points.second1), wholeSecondPair(in.points.second2));
}

}  // namespace

FileBytes buildKml(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    const std::optional<ExportLine> in = readExportLine(f, heights, out.error);
    if (!in) {
        return out;
    }
    return kmlBytes(*in);
}

FileBytes kmlBytes(const ExportLine& line) {
    FileBytes out;
    const ExportLine* const in = &line;
    QXmlStreamWriter xml(&out.bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kml"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("VANTOREL"));

    xml.writeStartElement(QStringLiteral("Placemark"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("VANTOREL finish line"));
    xml.writeTextElement(QStringLiteral("description"), lineDescription(*in));
    const auto pieces = piecesWithin180(in->points.second1.degrees(), in->points.second2.degrees());
    if (pieces.size() > 1) {
        xml.writeStartElement(QStringLiteral("MultiGeometry"));
    }
    for (const auto& piece : pieces) {
        xml.writeStartElement(QStringLiteral("LineString"));
        xml.writeTextElement(QStringLiteral("tessellate"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("coordinates"),
                             kmlPosition(piece[0]) + QLatin1Char(' ') + kmlPosition(piece[1]));
        xml.writeEndElement();
    }
    if (pieces.size() > 1) {
        xml.writeEndElement();
    }
    xml.writeEndElement();

    const auto named = namedPoints(in->points);
    for (int i = 0; i < 3; ++i) {  // endpoint 1, the centre, endpoint 2
        xml.writeStartElement(QStringLiteral("Placemark"));
        xml.writeTextElement(QStringLiteral("name"), named[i].name);
        xml.writeTextElement(QStringLiteral("description"),
                             named[i].point.degreeSignText() + QStringLiteral("; finish line ") + in->facts.summary());
        xml.writeStartElement(QStringLiteral("Point"));
        xml.writeTextElement(QStringLiteral("coordinates"), kmlPosition(named[i].point.degrees()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

FileBytes buildGpx(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    const std::optional<ExportLine> in = readExportLine(f, heights, out.error);
    if (!in) {
        return out;
    }
    return gpxBytes(*in);
}

FileBytes gpxBytes(const ExportLine& line) {
    FileBytes out;
    const ExportLine* const in = &line;
    QXmlStreamWriter xml(&out.bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Vantorel"));
    const auto position = [&](const TextPoint& p) {
        const DegreePoint d = p.degrees();
        // GPX takes longitudes from -180 up to, not including, 180.
        xml.writeAttribute(QStringLiteral("lat"), microdegreeText(d.latDeg));
        xml.writeAttribute(QStringLiteral("lon"),
                           microdegreeText(longitudeWithinHalfTurnDeg(roundedToMicrodegrees(d.lonDeg))));
    };
    for (const NamedPoint& p : namedPoints(in->points)) {
        xml.writeStartElement(QStringLiteral("wpt"));
        position(p.point);
        xml.writeTextElement(QStringLiteral("name"), p.name);
        xml.writeTextElement(QStringLiteral("desc"),
                             (p.wholeSecond ? wholeSecondPair(p.point) : p.point.degreeSignText()) +
                                 QStringLiteral("; finish line ") + in->facts.summary());
        xml.writeTextElement(QStringLiteral("sym"), QStringLiteral("Waypoint"));
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("rte"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("VANTOREL finish line"));
    xml.writeTextElement(QStringLiteral("desc"), lineDescription(*in));
    for (const NamedPoint& p : namedPoints(in->points)) {
        if (p.wholeSecond) {
            xml.writeStartElement(QStringLiteral("rtept"));
            position(p.point);
            xml.writeTextElement(QStringLiteral("name"), p.name);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

}  // namespace vantorel
