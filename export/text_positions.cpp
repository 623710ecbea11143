// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/text_positions.h"

#include <QLatin1StringView>

#include <cmath>
#include <string>

#include "export/number_text.h"
#include "export/utf8_text.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/leading_number.h"
#include "geodesy/typed_text.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"

namespace vantorel {

const QString kNoWholeSecondPoints =
    QStringLiteral("The whole-second endpoints are missing or malformed: solve the line first.");

namespace {

constexpr std::int64_t kThousandthsPerMinute = 1000;
constexpr std::int64_t kThousandthsPerDegree = 60 * kThousandthsPerMinute;
constexpr std::int64_t kSecondsPerDegreeInt = 3600;
constexpr std::int64_t kHalfTurnDeg = 180;
constexpr std::int64_t kQuarterTurnDeg = 90;

std::int64_t unitsPerDegree(TextAngle::Unit unit) {
    return unit == TextAngle::Unit::Second ? kSecondsPerDegreeInt : kThousandthsPerDegree;
}

// The ASCII digits text[from, from + count) as a number, or -1.
std::int64_t digitsAt(const QString& text, qsizetype from, qsizetype count) {
    std::int64_t value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A latitude at most 90 degrees; a longitude moved by whole turns into 0 to 180 degrees
// east or west.
std::optional<TextAngle> inRange(TextAngle angle, bool isLongitude) {
    const std::int64_t perDegree = unitsPerDegree(angle.unit);
    if (!isLongitude) {
        return angle.magnitude <= kQuarterTurnDeg * perDegree ? std::optional(angle) : std::nullopt;
    }
    const std::int64_t turn = 2 * kHalfTurnDeg * perDegree;
    angle.magnitude %= turn;
    if (angle.magnitude > kHalfTurnDeg * perDegree) {
        angle.magnitude = turn - angle.magnitude;
        angle.hemisphere = angle.hemisphere == 'E' ? 'W' : 'E';
    }
    return angle;
}

// "42:07.173N" / "076:54.106W", exactly.
std::optional<TextAngle> plainMinuteAngle(const QString& text, int degreeWidth, QLatin1StringView letters) {
    if (text.size() != degreeWidth + 8 || text[degreeWidth] != u':' || text[degreeWidth + 3] != u'.' ||
        !letters.contains(text.back())) {
        return std::nullopt;
    }
    const std::int64_t deg = digitsAt(text, 0, degreeWidth);
    const std::int64_t min = digitsAt(text, degreeWidth + 1, 2);
    const std::int64_t thousandths = digitsAt(text, degreeWidth + 4, 3);
    if (deg < 0 || min < 0 || min >= 60 || thousandths < 0) {
        return std::nullopt;
    }
    TextAngle angle;
    angle.hemisphere = static_cast<char>(text.back().unicode());
    angle.magnitude = deg * kThousandthsPerDegree + min * kThousandthsPerMinute + thousandths;
    angle.unit = TextAngle::Unit::ThousandthMinute;
    return inRange(angle, degreeWidth == 3);
}

// Any other text: read as Calculate reads it, in the plain form it was read as.
std::optional<TextAngle> minuteAngle(const QString& text, bool isLongitude) {
    const int width = isLongitude ? 3 : 2;
    const QLatin1StringView letters(isLongitude ? "EW" : "NS");
    if (auto plain = plainMinuteAngle(text, width, letters)) {
        return plain;
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const std::string utf8 = utf8Text(text);
    const Result<std::string> reading = isLongitude ? readLongitudeText(utf8) : readLatitudeText(utf8);
    if (!reading.ok()) {
        return std::nullopt;
    }
    return plainMinuteAngle(QString::fromStdString(*reading), width, letters);
}

std::optional<TextAngle> wholeSecondAngle(const QString& text, bool isLongitude) {
    const std::string ascii = utf8Text(text);
    const std::optional<WholeSecondAngle> read = isLongitude ? readWholeSecondLon(ascii) : readWholeSecondLat(ascii);
    if (!read) {
        return std::nullopt;
    }
    TextAngle angle;
    angle.hemisphere = isLongitude ? (read->negative ? 'W' : 'E') : (read->negative ? 'S' : 'N');
    angle.magnitude = read->seconds;
    angle.unit = TextAngle::Unit::Second;
    return inRange(angle, isLongitude);
}

}  // namespace

// A position text is made in one piece, not from a new text per number. No angle holds a
// negative number; one is written by arg() itself.
void appendPadded(QString& out, std::int64_t value, int width) {
    if (value < 0) {
        out += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        return;
    }
    char digits[20];  // the most an int64 has
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        out += QLatin1Char('0');
    }
    while (count > 0) {
        out += QLatin1Char(digits[--count]);
    }
}

double TextAngle::degrees() const {
    const double deg = static_cast<double>(magnitude) / static_cast<double>(unitsPerDegree(unit));
    return (hemisphere == 'S' || hemisphere == 'W') ? -deg : deg;
}

QString TextAngle::cupText(int degreeWidth) const {
    // Seconds to thousandths of a minute: seconds * 1000 / 60, rounded half up.
    const std::int64_t thousandths = unit == Unit::Second ? (100 * magnitude + 3) / 6 : magnitude;
    const std::int64_t rest = thousandths % kThousandthsPerDegree;
    QString out;
    out.reserve(kPositionTextRoom);
    appendPadded(out, thousandths / kThousandthsPerDegree, degreeWidth);
    appendPadded(out, rest / kThousandthsPerMinute, 2);
    out += QLatin1Char('.');
    appendPadded(out, rest % kThousandthsPerMinute, 3);
    out += QLatin1Char(hemisphere);
    return out;
}

QString TextAngle::degreeSignText(int degreeWidth) const {
    const std::int64_t perDegree = unitsPerDegree(unit);
    const std::int64_t rest = magnitude % perDegree;
    QString out;
    out.reserve(kPositionTextRoom);
    appendPadded(out, magnitude / perDegree, degreeWidth);
    out += QChar(0x00B0);
    if (unit == Unit::Second) {
        appendPadded(out, rest / 60, 2);
        out += QLatin1Char('\'');
        appendPadded(out, rest % 60, 2);
        out += QLatin1Char('"');
    } else {
        appendPadded(out, rest / kThousandthsPerMinute, 2);
        out += QLatin1Char('.');
        appendPadded(out, rest % kThousandthsPerMinute, 3);
        out += QLatin1Char('\'');
    }
    out += QLatin1Char(hemisphere);
    return out;
}

QString TextAngle::wholeSecondText(int degreeWidth) const {
    const std::int64_t rest = magnitude % kSecondsPerDegreeInt;
    QString out;
    out.reserve(kPositionTextRoom);
    out += QLatin1Char(hemisphere);
    appendPadded(out, magnitude / kSecondsPerDegreeInt, degreeWidth);
    appendPadded(out, rest / 60, 2);
    appendPadded(out, rest % 60, 2);
    return out;
}

QString TextPoint::degreeSignText() const { return lat.degreeSignText(2) + QLatin1Char(' ') + lon.degreeSignText(3); }

std::optional<TextPoint> wholeSecondPoint(const QString& lat, const QString& lon) {
    const auto la = wholeSecondAngle(lat, false);
    const auto lo = wholeSecondAngle(lon, true);
    if (!la || !lo) {
        return std::nullopt;
    }
    return TextPoint{*la, *lo};
}

std::optional<TextPoint> decimalMinutePoint(const QString& lat, const QString& lon) {
    const auto la = minuteAngle(lat, false);
    const auto lo = minuteAngle(lon, true);
    if (!la || !lo) {
        return std::nullopt;
    }
    return TextPoint{*la, *lo};
}

std::optional<LineTextPoints> readLineTextPoints(const AirspaceFields& f, QString& error) {
    const auto s1 = wholeSecondPoint(f.NSlat1, f.NSlon1);
    const auto s2 = wholeSecondPoint(f.NSlat2, f.NSlon2);
    if (!s1 || !s2) {
        error = kNoWholeSecondPoints;
        return std::nullopt;
    }
    struct Named {
        const QString& text;
        Field field;
    };
    const Named named[] = {{f.Elat1, Field::Elat1},         {f.Elon1, Field::Elon1}, {f.CenterLat, Field::CenterLat},
                           {f.CenterLon, Field::CenterLon}, {f.Elat2, Field::Elat2}, {f.Elon2, Field::Elon2}};
    std::optional<TextAngle> angles[6];
    for (int i = 0; i < 6; ++i) {
        const bool isLongitude = i % 2 == 1;
        angles[i] = minuteAngle(named[i].text, isLongitude);
        if (!angles[i]) {
            error = QStringLiteral("%1: \"%2\" is not a %3 in degrees and minutes such as %4; solve the line first.")
                        .arg(QString::fromUtf8(fieldLabel(named[i].field)), named[i].text,
                             isLongitude ? QStringLiteral("longitude") : QStringLiteral("latitude"),
                             isLongitude ? QStringLiteral("076:54.106W") : QStringLiteral("42:07.173N"));
            return std::nullopt;
        }
    }
    const auto point = [&](int i) { return TextPoint{*angles[i], *angles[i + 1]}; };
    return LineTextPoints{point(0), point(2), point(4), *s1, *s2};
}

std::array<NamedPoint, 5> namedPoints(const LineTextPoints& p) {
    return {{
        {QStringLiteral("VANTOREL endpoint 1"), QStringLiteral("VTE1"), p.endpoint1, false},
        {QStringLiteral("VANTOREL center"), QStringLiteral("VTC"), p.center, false},
        {QStringLiteral("VANTOREL endpoint 2"), QStringLiteral("VTE2"), p.endpoint2, false},
        {QStringLiteral("VANTOREL endpoint 1 whole second"), QStringLiteral("VTS1"), p.second1, true},
        {QStringLiteral("VANTOREL endpoint 2 whole second"), QStringLiteral("VTS2"), p.second2, true},
    }};
}

QString LineFacts::summary() const {
    return QStringLiteral("%1 ft long, heading %2 degrees true, from %3 ft to %4 ft above mean sea level")
        .arg(plainNumber(lengthFt), plainNumber(headingDeg), plainNumber(heights.minimumFt),
             QString::number(heights.maximumFt));
}

std::optional<LineFacts> readLineFacts(const AirspaceFields& f, const Heights& heights, QString& error) {
    if (QString problem = heightOrderProblem(heights); !problem.isEmpty()) {
        error = std::move(problem);
        return std::nullopt;
    }
    // The length and the heading as Calculate reads them.
    const std::optional<double> feet = readLengthFeet(f.Lwidth, error);
    if (!feet) {
        return std::nullopt;
    }
    const Result<std::string> heading = readHeadingText(utf8Text(f.FTdir));
    if (!heading.ok()) {
        error = QStringLiteral("%1: %2.").arg(QString::fromUtf8(fieldLabel(Field::FTdir)),
                                              QString::fromStdString(heading.refusal().message));
        return std::nullopt;
    }
    return LineFacts{*feet, headingWithinTurnDeg(leadingNumber(*heading)), heights};
}

std::optional<ExportLine> readExportLine(const AirspaceFields& f, const Heights& heights, QString& error) {
    const std::optional<LineFacts> facts = readLineFacts(f, heights, error);
    if (!facts) {
        return std::nullopt;
    }
    const std::optional<LineTextPoints> points = readLineTextPoints(f, error);
    if (!points) {
        return std::nullopt;
    }
    return ExportLine{*facts, *points};
}

QString plainNumber(double value) { return QString::fromStdString(numberText(value)); }

double roundedToMicrodegrees(double deg) {
    return std::round(deg * 1e6) / 1e6 + 0.0;  // + 0.0 turns -0 into 0
}

QString microdegreeText(double deg) { return QString::number(roundedToMicrodegrees(deg), 'f', 6); }

}  // namespace vantorel
