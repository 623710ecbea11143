// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/text_positions.h"

#include <cmath>

#include "core/digits.h"
#include "core/joined.h"
#include "export/number_text.h"
#include "geodesy/constants.h"
#include "geodesy/coord_text.h"
#include "geodesy/leading_number.h"
#include "solver/line_fields.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

constexpr std::int64_t kThousandthsPerMinute = 1000;
constexpr std::int64_t kHalfTurnDeg = 180;
constexpr std::int64_t kQuarterTurnDeg = 90;

// Room for the longest position text, so that one is made in one allocation.
constexpr std::size_t kPositionTextRoom = 16;

// The magnitude of an angle is a whole count in its own unit: 3600 to a degree for seconds, 60000
// for thousandths of a minute. Every split or comparison of a magnitude has to use the matching
// figure.
std::int64_t unitsPerDegree(TextAngle::Unit unit) {
    return unit == TextAngle::Unit::Second ? kWholeSecondsPerDegree : kThousandthsOfMinutePerDegree;
}

// A latitude at most 90 degrees; a longitude moved by whole turns into 0 to 180 degrees
// east or west.
std::optional<TextAngle> inRange(TextAngle angle, bool isLongitude) {
    const std::int64_t perDegree = unitsPerDegree(angle.unit);
    if (!isLongitude) {
        // Exactly 90 degrees is still a latitude; 90:00.001 is not, and is refused rather than
        // folded back over the pole.
        return angle.magnitude <= kQuarterTurnDeg * perDegree ? std::optional(angle) : std::nullopt;
    }
    const std::int64_t turn = 2 * kHalfTurnDeg * perDegree;
    angle.magnitude %= turn;
    // Past half a turn the angle is measured the other way round: 190 degrees east becomes 360 -
    // 190 = 170 west. Exactly 180 keeps its letter, and 360 becomes 0 with its letter kept.
    if (angle.magnitude > kHalfTurnDeg * perDegree) {
        angle.magnitude = turn - angle.magnitude;
        angle.hemisphere = angle.hemisphere == 'E' ? 'W' : 'E';
    }
    return angle;
}

// "42:07.173N" / "076:54.106W", exactly.
std::optional<TextAngle> plainMinuteAngle(std::string_view text, std::size_t degreeWidth, std::string_view letters) {
    // The length is compared first, which makes the indexing after it valid. Beyond the degrees
    // there are eight characters: a colon, two digits, a full stop, three digits and the letter.
    if (text.size() != degreeWidth + 8 || text[degreeWidth] != ':' || text[degreeWidth + 3] != '.' ||
        letters.find(text.back()) == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> deg = digitsAt(text, 0, degreeWidth);
    const std::optional<std::int64_t> min = digitsAt(text, degreeWidth + 1, 2);
    const std::optional<std::int64_t> thousandths = digitsAt(text, degreeWidth + 4, 3);
    // Minutes of 60 or more are refused, not carried into the degrees. The limit on the degrees is
    // left to inRange.
    if (!deg || !min || *min >= kWholeMinutesPerDegree || !thousandths) {
        return std::nullopt;
    }
    TextAngle angle;
    angle.hemisphere = text.back();
    // 42:07.173 becomes 42 * 60000 + 7 * 1000 + 173 = 2527173. Whole numbers keep the typed
    // thousandths exact, with no binary rounding.
    angle.magnitude = *deg * kThousandthsOfMinutePerDegree + *min * kThousandthsPerMinute + *thousandths;
    angle.unit = TextAngle::Unit::ThousandthMinute;
    // Three digits of degrees mark a longitude, two a latitude.
    return inRange(angle, degreeWidth == 3);
}

// Any other text: read as Calculate reads it, in the plain form it was read as.
std::optional<TextAngle> minuteAngle(std::string_view text, bool isLongitude) {
    const std::size_t width = isLongitude ? 3 : 2;
    const std::string_view letters = isLongitude ? "EW" : "NS";
    // Text already in the plain form skips the general reader and keeps its digits exactly.
    if (auto plain = plainMinuteAngle(text, width, letters)) {
        return plain;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const Result<std::string> reading = isLongitude ? readLongitudeText(text) : readLatitudeText(text);
    if (!reading) {
        return std::nullopt;
    }
    // The general reader's answer passes through the same strict parser, so both ways share one
    // set of range checks. An answer in another form gives nothing.
    return plainMinuteAngle(*reading, width, letters);
}

std::optional<TextAngle> wholeSecondAngle(std::string_view text, bool isLongitude) {
    const std::optional<WholeSecondAngle> read = isLongitude ? readWholeSecondLon(text) : readWholeSecondLat(text);
    if (!read) {
        return std::nullopt;
    }
    TextAngle angle;
    // The reader gives a sign beside the seconds; from here on the letter carries it and the
    // magnitude stays a plain count.
    angle.hemisphere = isLongitude ? (read->negative ? 'W' : 'E') : (read->negative ? 'S' : 'N');
    angle.magnitude = read->seconds;
    angle.unit = TextAngle::Unit::Second;
    return inRange(angle, isLongitude);
}

}  // namespace

// South and west come out negative, so the result can go straight into computations and GeoJSON.
double TextAngle::degrees() const {
    const double deg = static_cast<double>(magnitude) / static_cast<double>(unitsPerDegree(unit));
    return (hemisphere == 'S' || hemisphere == 'W') ? -deg : deg;
}

std::string TextAngle::cupText(int degreeWidth) const {
    // Seconds to thousandths of a minute: seconds * 1000 / 60, rounded half up.
    const std::int64_t thousandths = unit == Unit::Second ? (100 * magnitude + 3) / 6 : magnitude;
    const std::int64_t rest = thousandths % kThousandthsOfMinutePerDegree;
    std::string out;
    out.reserve(kPositionTextRoom);
    appendDigits(out, static_cast<std::uint64_t>(thousandths / kThousandthsOfMinutePerDegree),
                 static_cast<std::size_t>(degreeWidth));
    appendDigits(out, static_cast<std::uint64_t>(rest / kThousandthsPerMinute), 2);
    out.push_back('.');
    appendDigits(out, static_cast<std::uint64_t>(rest % kThousandthsPerMinute), 3);
    out.push_back(hemisphere);
    return out;
}

// The unit decides the form: 42°07'10"N for whole seconds, 42°07.173'N for thousandths of a
// minute. Neither is converted, so the text shows just the precision the angle holds.
std::string TextAngle::degreeSignText(int degreeWidth) const {
    const std::int64_t perDegree = unitsPerDegree(unit);
    const std::int64_t rest = magnitude % perDegree;
    std::string out;
    out.reserve(kPositionTextRoom);
    appendDigits(out, static_cast<std::uint64_t>(magnitude / perDegree), static_cast<std::size_t>(degreeWidth));
    // One character but two bytes in UTF-8, so the text's size is not its width on screen, and a
    // Latin-1 file would need it converted.
    out += "\u00B0";
    if (unit == Unit::Second) {
        appendDigits(out, static_cast<std::uint64_t>(rest / kWholeSecondsPerMinute), 2);
        out.push_back('\'');
        appendDigits(out, static_cast<std::uint64_t>(rest % kWholeSecondsPerMinute), 2);
        out.push_back('"');
    } else {
        appendDigits(out, static_cast<std::uint64_t>(rest / kThousandthsPerMinute), 2);
        out.push_back('.');
        appendDigits(out, static_cast<std::uint64_t>(rest % kThousandthsPerMinute), 3);
        out.push_back('\'');
    }
    out.push_back(hemisphere);
    return out;
}

// Divides the magnitude as seconds without looking at the unit, so it may be called only on a
// Unit::Second angle. Thousandths of a minute would give nonsense: 2527173, which is 42:07.173,
// would read as 701 degrees.
std::string TextAngle::wholeSecondText(int degreeWidth) const {
    const std::int64_t rest = magnitude % kWholeSecondsPerDegree;
    std::string out;
    out.reserve(kPositionTextRoom);
    out.push_back(hemisphere);
    appendDigits(out, static_cast<std::uint64_t>(magnitude / kWholeSecondsPerDegree),
                 static_cast<std::size_t>(degreeWidth));
    appendDigits(out, static_cast<std::uint64_t>(rest / kWholeSecondsPerMinute), 2);
    appendDigits(out, static_cast<std::uint64_t>(rest % kWholeSecondsPerMinute), 2);
    return out;
}

std::string TextPoint::degreeSignText() const { return lat.degreeSignText(2) + ' ' + lon.degreeSignText(3); }

// Both coordinates must be readable; half a point is never returned.
std::optional<TextPoint> wholeSecondPoint(std::string_view lat, std::string_view lon) {
    const auto la = wholeSecondAngle(lat, false);
    const auto lo = wholeSecondAngle(lon, true);
    if (!la || !lo) {
        return std::nullopt;
    }
    return TextPoint{*la, *lo};
}

std::optional<TextPoint> decimalMinutePoint(std::string_view lat, std::string_view lon) {
    const auto la = minuteAngle(lat, false);
    const auto lo = minuteAngle(lon, true);
    if (!la || !lo) {
        return std::nullopt;
    }
    return TextPoint{*la, *lo};
}

// The whole-second points are read first, so when they are missing the refusal names no field. A
// bad endpoint or centre is refused together with its field, so that a caller can point to it.
Result<LineTextPoints> readLineTextPoints(const LineTexts& f) {
    const auto s1 = wholeSecondPoint(f.NSlat1, f.NSlon1);
    const auto s2 = wholeSecondPoint(f.NSlat2, f.NSlon2);
    if (!s1 || !s2) {
        return refused(std::string(kNoWholeSecondPoints));
    }
    // Latitude and longitude alternate, which is what `i % 2` in the loop and the pairing in
    // `point` below rely on. A new entry has to keep that rhythm.
    constexpr Field kPoints[] = {Field::Elat1,     Field::Elon1, Field::CenterLat,
                                 Field::CenterLon, Field::Elat2, Field::Elon2};
    std::optional<TextAngle> angles[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const bool isLongitude = i % 2 == 1;
        const std::string& text = textOf(f, kPoints[i]);
        angles[i] = minuteAngle(text, isLongitude);
        if (!angles[i]) {
            return refused(joined({fieldLabel(kPoints[i]), ": ", quoted(text), " is not a ",
                                   isLongitude ? "longitude" : "latitude", " in degrees and minutes such as ",
                                   isLongitude ? "076:54.106W" : "42:07.173N", "; solve the line first."}),
                           kPoints[i]);
        }
    }
    // Indices 0, 2 and 4 are the latitudes of endpoint 1, the centre and endpoint 2. The
    // dereferences hold because the loop has returned already if any of the six angles was not
    // read.
    const auto point = [&](std::size_t i) { return TextPoint{*angles[i], *angles[i + 1]}; };
    return LineTextPoints{point(0), point(2), point(4), *s1, *s2};
}

// The order must match the code ends in export/line_name.cpp: the numbers 0 to 4 passed to cupCode
// stand for E1, C, E2, S1 and S2. The last value of each entry is true for the two whole-second
// points.
std::array<NamedPoint, 5> namedPoints(const LineTextPoints& p, std::string_view lineName, std::string_view codePrefix) {
    return {{
        {joined({lineName, " endpoint 1"}), cupCode(codePrefix, 0), p.endpoint1, false},
        {joined({lineName, " center"}), cupCode(codePrefix, 1), p.center, false},
        {joined({lineName, " endpoint 2"}), cupCode(codePrefix, 2), p.endpoint2, false},
        {joined({lineName, " endpoint 1 whole second"}), cupCode(codePrefix, 3), p.second1, true},
        {joined({lineName, " endpoint 2 whole second"}), cupCode(codePrefix, 4), p.second2, true},
    }};
}

// Reads such as "1000 ft long, heading 90 degrees true, from 1500 ft to 6000 ft above mean sea
// level". cupRows puts it between quotes without doubling any, so no quote character may be added
// to it.
std::string LineFacts::summary() const {
    return joined({numberText(lengthFt), " ft long, heading ", numberText(headingDeg), " degrees true, from ",
                   numberText(heights.minimumFt), " ft to ", std::to_string(heights.maximumFt),
                   " ft above mean sea level"});
}

// The order of the heights is checked before the texts are read, so wrong heights are reported
// ahead of a bad length or heading.
Result<LineFacts> readLineFacts(const LineTexts& f, const Heights& heights) {
    if (Result<void> order = checkHeightOrder(heights); !order) {
        return std::move(order).refusal();
    }
    // The length and the heading as Calculate reads them.
    const Result<double> feet = readLengthFeet(f.Lwidth);
    if (!feet) {
        return feet.refusal();
    }
    const Result<std::string> heading = readHeadingText(f.FTdir);
    if (!heading) {
        // The reader's message does not say which field it concerns, so the label is put before it
        // and the field is attached.
        return refused(joined({fieldLabel(Field::FTdir), ": ", heading.refusal().message, "."}), Field::FTdir);
    }
    return LineFacts{*feet, headingWithinTurnDeg(leadingNumber(*heading)), heights};
}

Result<ExportLine> readExportLine(const LineTexts& f, const Heights& heights) {
    Result<LineFacts> facts = readLineFacts(f, heights);
    if (!facts) {
        return std::move(facts).refusal();
    }
    Result<LineTextPoints> points = readLineTextPoints(f);
    if (!points) {
        return std::move(points).refusal();
    }
    // The name is always the default one here; a caller with a chosen name replaces it after this
    // returns.
    return ExportLine{*facts, *points, std::string(kDefaultLineName)};
}

double roundedToMicrodegrees(double deg) {
    // Six decimals are about 0.11 m of latitude. -76.9017668 is scaled to -76901766.8, rounded to
    // -76901767 and scaled back to -76.901767.
    return std::round(deg * 1e6) / 1e6 + 0.0;  // + 0.0 turns -0 into 0
}

// Rounding before formatting matters for tiny negative values: -0.0000001 is written "0.000000",
// where formatting it directly would give "-0.000000".
std::string microdegreeText(double deg) { return fixedText(roundedToMicrodegrees(deg), 6); }

}  // namespace vantorel
