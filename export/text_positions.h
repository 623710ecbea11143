// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "export/airspace_file.h"
#include "solver/line_shapes.h"

namespace vantorel {

// Appends `value` in decimal with at least `width` digits, zeros in front, as
// QString::arg(value, width, 10, '0') writes it, to the text being built.
void appendPadded(QString& out, std::int64_t value, int width);
// Room for the longest position text, so that one is made in one allocation.
inline constexpr qsizetype kPositionTextRoom = 16;

// The coordinate texts of the fields held exactly as digits, for the formats that write
// them in other forms. A longitude past 180 degrees is moved to the other hemisphere by
// whole-number arithmetic ("180:00.401E" is 179:59.599W), so every form of it lies within
// -180 to 180.
struct TextAngle {
    enum class Unit { ThousandthMinute, Second };
    char hemisphere = 'N';       // N, S, E or W
    std::int64_t magnitude = 0;  // in `unit`s, 0 up to 90 or 180 degrees
    Unit unit = Unit::ThousandthMinute;

    [[nodiscard]] double degrees() const;  // signed, south and west negative
    // "DDMM.mmmN" (degreeWidth 2) or "DDDMM.mmmE" (3); whole seconds are rounded to the
    // nearest thousandth of a minute (0.06 s), halves up.
    [[nodiscard]] QString cupText(int degreeWidth) const;
    // "42°07.037'N", which no reader takes for a time of day; whole seconds as "42°07'10\"N".
    [[nodiscard]] QString degreeSignText(int degreeWidth) const;
    // "N420710", "W0765407"; only for whole seconds.
    [[nodiscard]] QString wholeSecondText(int degreeWidth) const;
};

struct TextPoint {
    TextAngle lat, lon;
    [[nodiscard]] DegreePoint degrees() const { return {lat.degrees(), lon.degrees()}; }
    [[nodiscard]] QString degreeSignText() const;  // latitude, one blank, longitude
};

// A whole-second pair as the engine writes it ("N420710", "W0765407"); empty unless
// minutes and seconds are below 60 and the latitude at most 90 degrees.
std::optional<TextPoint> wholeSecondPoint(const QString& lat, const QString& lon);

// A decimal-minute pair. The window's plain form ("42:07.173N", "076:54.106W": 2 or 3 degree
// digits, ":", 2 minute digits, ".", 3 digits, the letter) is taken digit for digit; any
// other text is read as the engine reads typed texts and written in that form first.
std::optional<TextPoint> decimalMinutePoint(const QString& lat, const QString& lon);

// The five points of a solved line, read from its fields.
struct LineTextPoints {
    TextPoint endpoint1, center, endpoint2;  // decimal-minute fields
    TextPoint second1, second2;              // whole-second fields
};

// The points, or empty with a message that names the field that does not hold a position
// (for the whole-second ones: "solve the line first").
std::optional<LineTextPoints> readLineTextPoints(const AirspaceFields& fields, QString& error);

// The message for missing whole-second endpoints.
extern const QString kNoWholeSecondPoints;

// The five points as the waypoint formats name them, in this order: endpoint 1, the centre,
// endpoint 2, then the two whole-second points.
struct NamedPoint {
    QString name;  // "VANTOREL endpoint 1"
    QString code;  // "VTE1"
    TextPoint point;
    bool wholeSecond = false;
};
std::array<NamedPoint, 5> namedPoints(const LineTextPoints& points);

// The facts that every format states about the line.
struct LineFacts {
    double lengthFt = 0.0;
    double headingDeg = 0.0;  // degrees true as Calculate reads the heading, 0 to below 360
    Heights heights;
    // "3300 ft long, heading 240 degrees true, from 1500 ft to 3000 ft above mean sea level"
    [[nodiscard]] QString summary() const;
};

// The length and the heading, read as Calculate reads them, or empty with a message that
// names the field.
std::optional<LineFacts> readLineFacts(const AirspaceFields& fields, const Heights& heights, QString& error);

// What every machine format writes: the facts and the points of the line, or empty with the
// reason in `error`.
struct ExportLine {
    LineFacts facts;
    LineTextPoints points;
};
std::optional<ExportLine> readExportLine(const AirspaceFields& fields, const Heights& heights, QString& error);

// Numbers in the machine formats, the same whatever the user's locale: the shortest text
// ("1500", "0.625"), and degrees to 6 decimals (about 0.1 m; never "-0.000000").
QString plainNumber(double value);
double roundedToMicrodegrees(double deg);
QString microdegreeText(double deg);

}  // namespace vantorel
