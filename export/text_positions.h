// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The positions of a solved line as the export formats write them, read from the field texts
// exactly as digits. Standard library only: texts are UTF-8.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "export/airspace_file.h"
#include "export/line_name.h"
#include "solver/line_shapes.h"

namespace vantorel {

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
    [[nodiscard]] std::string cupText(int degreeWidth) const;
    // "42°07.037'N", which no reader takes for a time of day; whole seconds as "42°07'10\"N".
    [[nodiscard]] std::string degreeSignText(int degreeWidth) const;
    // "N420710", "W0765407"; only for whole seconds.
    [[nodiscard]] std::string wholeSecondText(int degreeWidth) const;
};

struct TextPoint {
    TextAngle lat, lon;
    [[nodiscard]] DegreePoint degrees() const { return {lat.degrees(), lon.degrees()}; }
    [[nodiscard]] std::string degreeSignText() const;  // latitude, one blank, longitude
};

// A whole-second pair as the engine writes it ("N420710", "W0765407"); empty unless
// minutes and seconds are below 60 and the latitude at most 90 degrees.
std::optional<TextPoint> wholeSecondPoint(std::string_view lat, std::string_view lon);

// A decimal-minute pair. The window's plain form ("42:07.173N", "076:54.106W": 2 or 3 degree
// digits, ":", 2 minute digits, ".", 3 digits, the letter) is taken digit for digit; any
// other text is read as the engine reads typed texts and written in that form first.
std::optional<TextPoint> decimalMinutePoint(std::string_view lat, std::string_view lon);

// The five points of a solved line, read from its fields.
struct LineTextPoints {
    TextPoint endpoint1, center, endpoint2;  // decimal-minute fields
    TextPoint second1, second2;              // whole-second fields
};

// The points, or refused with a message that names the field that does not hold a position
// (for the whole-second ones: "solve the line first").
Result<LineTextPoints> readLineTextPoints(const LineTexts& fields);

// The message for missing whole-second endpoints.
inline constexpr std::string_view kNoWholeSecondPoints =
    "The whole-second endpoints are missing or malformed: solve the line first.";

// The five points as the waypoint formats name them, in this order: endpoint 1, the centre,
// endpoint 2, then the two whole-second points; each name begins with the line's.
struct NamedPoint {
    std::string name;  // "VANTOREL endpoint 1"
    std::string code;  // "VTE1"
    TextPoint point;
    bool wholeSecond = false;
};
std::array<NamedPoint, 5> namedPoints(const LineTextPoints& points, std::string_view lineName,
                                      std::string_view codePrefix);

// The facts that every format states about the line.
struct LineFacts {
    double lengthFt = 0.0;
    double headingDeg = 0.0;  // degrees true as Calculate reads the heading, 0 to below 360
    Heights heights;
    // "3300 ft long, heading 240 degrees true, from 1500 ft to 3000 ft above mean sea level"
    [[nodiscard]] std::string summary() const;
};

// The length and the heading, read as Calculate reads them, or refused with a message that
// names the field.
Result<LineFacts> readLineFacts(const LineTexts& fields, const Heights& heights);

// What every machine format writes: the facts, the points and the name of the line.
struct ExportLine {
    LineFacts facts;
    LineTextPoints points;
    std::string name = std::string(kDefaultLineName);
};
Result<ExportLine> readExportLine(const LineTexts& fields, const Heights& heights);

// Degrees to 6 decimals (about 0.1 m; never "-0.000000"), the same whatever the user's
// locale; other numbers are numberText's (export/number_text.h).
double roundedToMicrodegrees(double deg);
std::string microdegreeText(double deg);

}  // namespace vantorel
