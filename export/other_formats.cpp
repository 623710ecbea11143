// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/other_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <cstdint>

#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// Appends "42:07:10" from whole seconds.
void appendOpenAirSeconds(QString& out, std::int64_t seconds, int degreeWidth) {
    appendPadded(out, seconds / 3600, degreeWidth);
    out += QLatin1Char(':');
    appendPadded(out, seconds / 60 % 60, 2);
    out += QLatin1Char(':');
    appendPadded(out, seconds % 60, 2);
}

// "42:07:10 N" from whole seconds.
QString openAirSeconds(const TextAngle& a, int degreeWidth) {
    QString out;
    out.reserve(kPositionTextRoom);
    appendOpenAirSeconds(out, a.magnitude, degreeWidth);
    out += QLatin1Char(' ');
    out += QLatin1Char(a.hemisphere);
    return out;
}

// "42:07:10.48 N" from decimal degrees, to a hundredth of a second (0.3 m).
QString openAirHundredths(double deg, int degreeWidth, char positive, char negative) {
    const auto hundredths = static_cast<std::int64_t>(std::llround(std::abs(deg) * kSecondsPerDegree * 100.0));
    const char letter = deg < 0.0 && hundredths != 0 ? negative : positive;
    QString out;
    out.reserve(kPositionTextRoom);
    appendOpenAirSeconds(out, hundredths / 100, degreeWidth);
    out += QLatin1Char('.');
    appendPadded(out, hundredths % 100, 2);
    out += QLatin1Char(' ');
    out += QLatin1Char(letter);
    return out;
}

// "1500ft AMSL": OpenAir's strict readers take digits with an optional fraction and no sign.
std::optional<QString> openAirHeight(double feet, const char* which, QString& error) {
    const QString number = plainNumber(feet);
    if (feet < 0.0) {
        error = QStringLiteral("The %1 finish height %2 ft lies below sea level, which OpenAir cannot state (its "
                               "heights carry no sign); give a height above sea level.")
                    .arg(QLatin1StringView(which), number);
        return std::nullopt;
    }
    if (number.contains(QLatin1Char('e'))) {
        error = QStringLiteral("The %1 finish height %2 ft cannot be written as a plain number of feet in OpenAir.")
                    .arg(QLatin1StringView(which), number);
        return std::nullopt;
    }
    return number + QStringLiteral("ft AMSL");
}

}  // namespace

FileBytes buildOpenAir(const AirspaceFields& f, const Heights& heights, std::optional<double> corridorWidthFt) {
    FileBytes out;
    out.error = checkFields(f);
    if (!out.ok()) {
        return out;
    }
    const std::optional<ExportLine> read = readExportLine(f, heights, out.error);
    if (!read) {
        return out;
    }
    return openAirBytes(f, *read, corridorWidthFt);
}

FileBytes openAirBytes(const AirspaceFields& f, const ExportLine& line, std::optional<double> corridorWidthFt) {
    FileBytes out;
    // The line was read, so the length is fine: only the characters are left to check.
    out.error = unwritableFieldProblem(f);
    if (!out.ok()) {
        return out;
    }
    const LineFacts& facts = line.facts;
    const Heights& heights = facts.heights;
    const LineTextPoints& points = line.points;
    const std::optional<QString> base = openAirHeight(heights.minimumFt, "minimum", out.error);
    const std::optional<QString> tops = base ? openAirHeight(heights.maximumFt, "maximum", out.error) : std::nullopt;
    if (!base || !tops) {
        return out;
    }

    QStringList ring;
    QString shape;
    if (corridorWidthFt) {
        const Corridor corridor =
            corridorCorners(points.second1.degrees(), points.second2.degrees(), *corridorWidthFt);
        switch (corridor.problem) {
            case Corridor::Problem::None: break;
            case Corridor::Problem::BadWidth:
                out.error = QStringLiteral("The corridor width %1 ft is not more than 0 and at most %2 ft.")
                                .arg(plainNumber(*corridorWidthFt), plainNumber(kMaxCorridorWidthFt));
                return out;
            case Corridor::Problem::NoDirection:
                out.error = QStringLiteral("The two whole-second endpoints are the same point, so the line has no "
                                           "direction for a corridor; make the line longer.");
                return out;
            case Corridor::Problem::PastPole:
                out.error = QStringLiteral("A corridor %1 ft wide would reach past the pole.")
                                .arg(plainNumber(*corridorWidthFt));
                return out;
        }
        for (int i = 0; i <= 4; ++i) {
            const DegreePoint& c = corridor.corners[i % 4];
            ring << QStringLiteral("DP %1 %2").arg(openAirHundredths(c.latDeg, 2, 'N', 'S'),
                                                    openAirHundredths(c.lonDeg, 3, 'E', 'W'));
        }
        shape = QStringLiteral("* Points: a corridor %1 ft wide around the nearest whole seconds inside the "
                               "endpoints, the ring closed back to its first corner")
                    .arg(plainNumber(*corridorWidthFt));
    } else {
        const auto dp = [](const TextPoint& p) {
            return QStringLiteral("DP %1 %2").arg(openAirSeconds(p.lat, 2), openAirSeconds(p.lon, 3));
        };
        ring << dp(points.second1) << dp(points.second2) << dp(points.second1);
        shape = QStringLiteral("* Points: the nearest whole seconds inside the endpoints, the ring closed back to "
                               "endpoint 1");
    }

    QStringList lines{
        QStringLiteral("* VANTOREL finish line"),
        QStringLiteral("* Centre %1 %2").arg(f.CenterLat, f.CenterLon),
        QStringLiteral("* Endpoint 1 %1 %2").arg(f.Elat1, f.Elon1),
        QStringLiteral("* Endpoint 2 %1 %2").arg(f.Elat2, f.Elon2),
        QStringLiteral("* Length %1 ft (%2 statute miles), end to end bearing %3 degrees true")
            .arg(plainNumber(facts.lengthFt), plainNumber(facts.lengthFt / kFeetPerStatuteMile), f.FTdir),
        shape,
        QStringLiteral("AC UNC"),
        QStringLiteral("AY CTR"),
        QStringLiteral("AN VANTOREL"),
        QStringLiteral("AL ") + *base,
        QStringLiteral("AH ") + *tops,
    };
    lines += ring;
    for (const QString& line : lines) {
        out.bytes += line.toLatin1();
        out.bytes += "\r\n";
    }
    return out;
}

FileBytes buildGeoJson(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    const std::optional<ExportLine> read = readExportLine(f, heights, out.error);
    if (!read) {
        return out;
    }
    return geoJsonBytes(*read);
}

FileBytes geoJsonBytes(const ExportLine& read) {
    FileBytes out;
    const LineFacts& facts = read.facts;
    const Heights& heights = facts.heights;
    const LineTextPoints& points = read.points;
    const auto position = [](const DegreePoint& p) {
        return QJsonArray{roundedToMicrodegrees(p.lonDeg), roundedToMicrodegrees(p.latDeg)};
    };
    const auto pieces = piecesWithin180(points.second1.degrees(), points.second2.degrees());
    QJsonArray lines;
    for (const auto& piece : pieces) {
        lines.append(QJsonArray{position(piece[0]), position(piece[1])});
    }
    const QJsonObject lineGeometry = pieces.size() == 1
                                         ? QJsonObject{{"type", "LineString"}, {"coordinates", lines[0]}}
                                         : QJsonObject{{"type", "MultiLineString"}, {"coordinates", lines}};
    const auto pointFeature = [&](const QString& role, const TextPoint& p) {
        return QJsonObject{
            {"type", "Feature"},
            {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", position(p.degrees())}}},
            {"properties", QJsonObject{{"name", "VANTOREL"},
                                       {"role", role},
                                       {"lat_text", p.lat.degreeSignText(2)},
                                       {"lon_text", p.lon.degreeSignText(3)}}},
        };
    };
    const QJsonObject line{
        {"type", "Feature"},
        {"geometry", lineGeometry},
        {"properties",
         QJsonObject{
             {"name", "VANTOREL"},
             {"role", "finish line"},
             {"base_ft_msl", heights.minimumFt},
             {"tops_ft_msl", heights.maximumFt},
             {"length_ft", facts.lengthFt},
             {"heading_deg_true", facts.headingDeg},
             {"points", QStringLiteral("%1 %2, %3 %4")
                            .arg(points.second1.lat.wholeSecondText(2), points.second1.lon.wholeSecondText(3),
                                 points.second2.lat.wholeSecondText(2), points.second2.lon.wholeSecondText(3))},
         }},
    };
    const QJsonObject collection{
        {"type", "FeatureCollection"},
        {"features", QJsonArray{line, pointFeature("center", points.center),
                                pointFeature("endpoint 1", points.endpoint1),
                                pointFeature("endpoint 2", points.endpoint2)}},
    };
    out.bytes = QJsonDocument(collection).toJson(QJsonDocument::Indented);
    return out;
}

FileBytes buildCup(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    const std::optional<ExportLine> read = readExportLine(f, heights, out.error);
    if (!read) {
        return out;
    }
    return cupBytes(*read);
}

FileBytes cupBytes(const ExportLine& line) {
    FileBytes out;
    const LineFacts& facts = line.facts;
    const LineTextPoints& points = line.points;
    // name and desc are quoted; every text here is ours, ASCII, and holds no quote.
    QByteArray bytes = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
    for (const NamedPoint& p : namedPoints(points)) {
        const QString row = QStringLiteral("\"%1\",\"%2\",,%3,%4,,1,,,,\"Finish line %5\"")
                                .arg(p.name, p.code, p.point.lat.cupText(2), p.point.lon.cupText(3), facts.summary());
        bytes += row.toLatin1();
        bytes += "\r\n";
    }
    out.bytes = bytes;
    return out;
}

}  // namespace vantorel
