#include "export/other_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <optional>

#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/leading_number.h"
#include "solver/line_solution.h"

namespace vantorel {

namespace {

// A whole-second text as the engine writes it ("N420710", "W0765407") split into its parts.
struct WholeSecond {
    QChar hemisphere;
    QString degrees, minutes, seconds;
};

std::optional<WholeSecond> splitWholeSecond(const QString& text, int degreeWidth, QLatin1StringView letters) {
    if (text.size() != 1 + degreeWidth + 4 || !letters.contains(text.front())) {
        return std::nullopt;
    }
    for (int i = 1; i < text.size(); ++i) {
        if (!text[i].isDigit() || text[i].unicode() > u'9') {
            return std::nullopt;
        }
    }
    return WholeSecond{text.front(), text.mid(1, degreeWidth), text.mid(1 + degreeWidth, 2),
                       text.mid(3 + degreeWidth, 2)};
}

// Signed decimal degrees of a whole-second text.
double wholeSecondDegrees(const WholeSecond& p) {
    const double deg = p.degrees.toDouble() + p.minutes.toDouble() / kMinutesPerDegree +
                       p.seconds.toDouble() / kSecondsPerDegree;
    return (p.hemisphere == u'S' || p.hemisphere == u'W') ? -deg : deg;
}

struct WholeSecondPoint {
    WholeSecond lat, lon;
};

std::optional<WholeSecondPoint> pointOf(const QString& lat, const QString& lon) {
    const auto la = splitWholeSecond(lat, 2, QLatin1StringView("NS"));
    const auto lo = splitWholeSecond(lon, 3, QLatin1StringView("EW"));
    if (!la || !lo) {
        return std::nullopt;
    }
    return WholeSecondPoint{*la, *lo};
}

const QString kNoPoints = QStringLiteral("The whole-second endpoints are missing or malformed: solve the line first.");

// The machine formats write numbers the same way everywhere, whatever the user's locale.
QString plainNumber(double value) { return numberToText(value, QLocale::c()); }

struct LinePoints {
    WholeSecondPoint first, second;
};

// The two whole-second points of the line, or the reason in `error`.
std::optional<LinePoints> linePoints(const AirspaceFields& f, QString& error) {
    const auto p1 = pointOf(f.NSlat1, f.NSlon1);
    const auto p2 = pointOf(f.NSlat2, f.NSlon2);
    if (!p1 || !p2) {
        error = kNoPoints;
        return std::nullopt;
    }
    return LinePoints{*p1, *p2};
}

}  // namespace

FileBytes buildOpenAir(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    out.error = checkFields(f, QLocale::c());
    if (!out.ok()) {
        return out;
    }
    const std::optional<LinePoints> points = linePoints(f, out.error);
    if (!points) {
        return out;
    }
    const auto dp = [](const WholeSecondPoint& p) {
        return QStringLiteral("DP %1:%2:%3 %4 %5:%6:%7 %8")
            .arg(p.lat.degrees, p.lat.minutes, p.lat.seconds, p.lat.hemisphere, p.lon.degrees, p.lon.minutes,
                 p.lon.seconds, p.lon.hemisphere);
    };
    const double feet = *wholeTextNumber(f.Lwidth, QLocale::c());
    const QString lines[] = {
        QStringLiteral("* VANTOREL finish line"),
        QStringLiteral("* Centre %1 %2").arg(f.CenterLat, f.CenterLon),
        QStringLiteral("* Endpoint 1 %1 %2").arg(f.Elat1, f.Elon1),
        QStringLiteral("* Endpoint 2 %1 %2").arg(f.Elat2, f.Elon2),
        QStringLiteral("* Length %1 ft (%2 statute miles), end to end bearing %3 degrees true")
            .arg(plainNumber(feet), plainNumber(feet / kFeetPerStatuteMile), f.FTdir),
        QStringLiteral("* Points: the nearest whole seconds inside the endpoints, the ring closed back to endpoint 1"),
        QStringLiteral("AC CTR"),
        QStringLiteral("AN VANTOREL"),
        QStringLiteral("AL %1ft MSL").arg(plainNumber(heights.minimumFt)),
        QStringLiteral("AH %1ft MSL").arg(heights.maximumFt),
        dp(points->first),
        dp(points->second),
        dp(points->first),
    };
    for (const QString& line : lines) {
        out.bytes += line.toLatin1();
        out.bytes += "\r\n";
    }
    return out;
}

FileBytes buildGeoJson(const AirspaceFields& f, const Heights& heights) {
    FileBytes out;
    const std::optional<double> feet = wholeTextNumber(f.Lwidth, QLocale::c());
    if (!feet) {
        out.error = QStringLiteral("%1: \"%2\" is not a number; give the length as a plain number of feet.")
                        .arg(QString::fromUtf8(fieldLabel(Field::Lwidth)), f.Lwidth);
        return out;
    }
    const std::optional<LinePoints> points = linePoints(f, out.error);
    if (!points) {
        return out;
    }
    // Longitude first, decimal degrees to seven places (about a centimetre).
    const auto position = [](double latDeg, double lonDeg) {
        const auto places = [](double deg) { return std::round(deg * 1e7) / 1e7; };
        return QJsonArray{places(lonDeg), places(latDeg)};
    };
    const auto wholeSecondPosition = [&](const WholeSecondPoint& p) {
        return position(wholeSecondDegrees(p.lat), wholeSecondDegrees(p.lon));
    };
    // The computed points, read as the engine reads their texts.
    const auto textPosition = [&](const QString& lat, const QString& lon) {
        return position(datlattorad(lat.toStdString(), kPi) * kDegreesPerHalfTurn / kPi,
                        datlontorad(lon.toStdString(), kPi) * kDegreesPerHalfTurn / kPi);
    };
    const auto pointFeature = [&](const QString& role, const QString& lat, const QString& lon) {
        return QJsonObject{
            {"type", "Feature"},
            {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", textPosition(lat, lon)}}},
            {"properties", QJsonObject{{"name", "VANTOREL"}, {"role", role}, {"text", lat + QLatin1Char(' ') + lon}}},
        };
    };
    const QJsonObject line{
        {"type", "Feature"},
        {"geometry", QJsonObject{{"type", "LineString"},
                                 {"coordinates", QJsonArray{wholeSecondPosition(points->first),
                                                            wholeSecondPosition(points->second)}}}},
        {"properties",
         QJsonObject{
             {"name", "VANTOREL"},
             {"role", "finish line"},
             {"base_ft_msl", heights.minimumFt},
             {"tops_ft_msl", heights.maximumFt},
             {"length_ft", *feet},
             {"heading_deg_true", leadingNumber(f.FTdir.toStdString())},
             {"points", QStringLiteral("%1 %2, %3 %4").arg(f.NSlat1, f.NSlon1, f.NSlat2, f.NSlon2)},
         }},
    };
    const QJsonObject collection{
        {"type", "FeatureCollection"},
        {"features", QJsonArray{line, pointFeature("center", f.CenterLat, f.CenterLon),
                                pointFeature("endpoint 1", f.Elat1, f.Elon1),
                                pointFeature("endpoint 2", f.Elat2, f.Elon2)}},
    };
    out.bytes = QJsonDocument(collection).toJson(QJsonDocument::Indented);
    return out;
}

}  // namespace vantorel
