// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/other_formats.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "export/format_pieces.h"
#include "export/json_writer.h"
#include "export/latin1.h"
#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

// For the OpenAir lines only; cupRows writes the same line end inside its own literal.
constexpr std::string_view kLineEnd = "\r\n";

// Appends "42:07:10" from whole seconds.
void appendOpenAirSeconds(std::string& out, std::int64_t seconds, int degreeWidth) {
    // The seconds must not be negative, as the hemisphere letter carries the sign. 151630 gives
    // 151630 / 3600 = 42, 2527 % 60 = 7 and 151630 % 60 = 10, so "42:07:10".
    appendPadded(out, seconds / 3600, degreeWidth);
    out.push_back(':');
    appendPadded(out, seconds / 60 % 60, 2);
    out.push_back(':');
    appendPadded(out, seconds % 60, 2);
}

// "42:07:10 N" from whole seconds.
std::string openAirSeconds(const TextAngle& a, int degreeWidth) {
    std::string out;
    appendOpenAirSeconds(out, a.magnitude, degreeWidth);
    out.push_back(' ');
    out.push_back(a.hemisphere);
    return out;
}

// "42:07:10.48 N" from decimal degrees, to a hundredth of a second (0.3 m).
std::string openAirHundredths(double deg, int degreeWidth, char positive, char negative) {
    // Rounded once to whole hundredths before it is split, so that a carry runs through all the
    // parts: 42.99999999 degrees becomes 15480000 hundredths and reads 43:00:00.00, not
    // 42:59:60.00.
    const auto hundredths = static_cast<std::int64_t>(std::llround(std::abs(deg) * kSecondsPerDegree * 100.0));
    // A negative angle that rounds to zero takes the positive letter: -0.000001 degrees is 0.36
    // hundredths of a second, which gives "00:00:00.00 N".
    const char letter = deg < 0.0 && hundredths != 0 ? negative : positive;
    std::string out;
    appendOpenAirSeconds(out, hundredths / 100, degreeWidth);
    out.push_back('.');
    appendPadded(out, hundredths % 100, 2);
    out.push_back(' ');
    out.push_back(letter);
    return out;
}

// "1500ft AMSL": OpenAir's strict readers take digits with an optional fraction and no sign.
Result<std::string> openAirHeight(double feet, std::string_view which) {
    const std::string number = plainNumber(feet);
    if (feet < 0.0) {
        return refused(joined({"The ", which, " finish height ", number,
                               " ft lies below sea level, which OpenAir cannot state (its heights carry no sign); give "
                               "a height above sea level."}));
    }
    // An exponent in the number text, as in "1e+15", is no plain run of digits, so the height is
    // refused rather than written in a form that a strict reader cannot take.
    if (number.find('e') != std::string::npos) {
        return refused(joined(
            {"The ", which, " finish height ", number, " ft cannot be written as a plain number of feet in OpenAir."}));
    }
    return number + "ft AMSL";
}

// The ring of an OpenAir airspace and the comment that says what it is.
struct OpenAirRing {
    std::vector<std::string> points;  // "DP ..." lines
    std::string shape;                // "* Points: ..."
};

// Without a corridor width the ring runs from endpoint 1 to endpoint 2 and back, three DP lines on
// whole seconds. With a width it goes round the four corners computed about the same two points,
// and a refusal of those corners is handed on.
Result<OpenAirRing> openAirRing(const LineTextPoints& points, std::optional<double> corridorWidthFt) {
    OpenAirRing ring;
    if (!corridorWidthFt) {
        const auto dp = [](const TextPoint& p) {
            return joined({"DP ", openAirSeconds(p.lat, 2), " ", openAirSeconds(p.lon, 3)});
        };
        ring.points = {dp(points.second1), dp(points.second2), dp(points.second1)};
        ring.shape = "* Points: the nearest whole seconds inside the endpoints, the ring closed back to endpoint 1";
        return ring;
    }
    const Result<CorridorCorners> corners =
        corridorCorners(points.second1.degrees(), points.second2.degrees(), *corridorWidthFt);
    if (!corners) {
        return corners.refusal();
    }
    // The index wraps at 4, so the fifth DP line repeats the first corner with the very same text
    // and the ring is closed exactly.
    for (std::size_t i = 0; i <= 4; ++i) {
        const DegreePoint& c = corners->at(i % 4);
        // The corners are computed and seldom fall on whole seconds. A second of latitude is about
        // 31 m, which could distort a narrow corridor, so they are written to hundredths.
        ring.points.push_back(
            joined({"DP ", openAirHundredths(c.latDeg, 2, 'N', 'S'), " ", openAirHundredths(c.lonDeg, 3, 'E', 'W')}));
    }
    ring.shape = joined({"* Points: a corridor ", plainNumber(*corridorWidthFt),
                         " ft wide around the nearest whole seconds inside the endpoints, the ring closed back to its "
                         "first corner"});
    return ring;
}

}  // namespace

// Everything that can be refused, the two heights and the ring, is worked out before the first
// line is written, so no half-built block is returned. The text is still in the encoding of the
// name and fields; openAirBytes turns it into Latin-1 after its checks.
Result<std::string> openAirBlock(const AirspaceFields& f, const ExportLine& line,
                                 std::optional<double> corridorWidthFt) {
    const LineFacts& facts = line.facts;
    const Result<std::string> base = openAirHeight(facts.heights.minimumFt, "minimum");
    if (!base) {
        return base;
    }
    const Result<std::string> tops = openAirHeight(facts.heights.maximumFt, "maximum");
    if (!tops) {
        return tops;
    }
    const Result<OpenAirRing> ring = openAirRing(line.points, corridorWidthFt);
    if (!ring) {
        return ring.refusal();
    }
    std::string text;
    // The pieces are only views, some of them into temporary strings such as those of plainNumber.
    // They live until the call ends, and add copies them before that.
    const auto add = [&text](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            text += piece;
        }
        text += kLineEnd;
    };
    // markWritten in export/openair_blocks.cpp recognises a written airspace by these six
    // comments: their order, their opening words and their place right above AC. A change here
    // must be matched there, or the reader no longer knows the block as one of its own.
    add({"* ", line.name, " finish line"});
    add({"* Centre ", f.CenterLat, " ", f.CenterLon});
    add({"* Endpoint 1 ", f.Elat1, " ", f.Elon1});
    add({"* Endpoint 2 ", f.Elat2, " ", f.Elon2});
    add({"* Length ", plainNumber(facts.lengthFt), " ft (", plainNumber(facts.lengthFt / kFeetPerStatuteMile),
         " statute miles), end to end bearing ", f.FTdir, " degrees true"});
    add({ring->shape});
    // markWritten also expects AC, AY, AN, AL and AH in this order, with the same name after AN as
    // in the first comment, then at least three DP lines up to the end of the block. An extra line
    // among them breaks the match.
    add({"AC UNC"});
    add({"AY CTR"});
    add({"AN ", line.name});
    add({"AL ", *base});
    add({"AH ", *tops});
    for (const std::string& point : ring->points) {
        add({point});
    }
    return text;
}

// The name is checked first, then the fields, and only then is the line read, so input with
// several faults is refused for the first of these.
Result<std::string> buildOpenAir(const AirspaceFields& f, const Heights& heights, const ExportOptions& options) {
    if (Result<void> named = checkLineName(options.name, true); !named) {
        return std::move(named).refusal();
    }
    if (Result<void> fields = checkFields(f); !fields) {
        return std::move(fields).refusal();
    }
    Result<ExportLine> read = readExportLine(f, heights);
    if (!read) {
        return std::move(read).refusal();
    }
    // readExportLine gives each line the default name, so the chosen one has to be set before the
    // block is written.
    read->name = options.name;
    return openAirBytes(f, *read, options.corridorWidthFt);
}

// Takes a line that was already read and named by the caller. It checks the name itself, because
// the caller may have set it after reading.
Result<std::string> openAirBytes(const AirspaceFields& f, const ExportLine& line,
                                 std::optional<double> corridorWidthFt) {
    // The line was read, so the length is fine: only the characters are left to check.
    if (Result<void> characters = checkFieldCharacters(f); !characters) {
        return std::move(characters).refusal();
    }
    if (Result<void> named = checkLineName(line.name, true); !named) {
        return std::move(named).refusal();
    }
    const Result<std::string> block = openAirBlock(f, line, corridorWidthFt);
    if (!block) {
        return block;
    }
    // latin1Bytes requires that every character fits. The two checks above must therefore stay
    // ahead of it; the rest of the block is ASCII words and numbers.
    return latin1Bytes(*block);
}

// A line read from its fields and named; the name may be any UTF-8 text of one line.
Result<ExportLine> namedExportLine(const AirspaceFields& f, const Heights& heights, const ExportOptions& options) {
    // The name is not held to Latin-1 here, since this serves the GeoJSON and CUP builders. A name
    // such as "Łódź" passes this limit, while buildOpenAir refuses it.
    if (Result<void> named = checkLineName(options.name, false); !named) {
        return std::move(named).refusal();
    }
    Result<ExportLine> read = readExportLine(f, heights);
    if (read) {
        read->name = options.name;
    }
    return read;
}

// With `lineProperty`, each feature also carries the line's name under "line", so that features of
// several lines in one collection can be told apart. geoJsonBytes writes a single line and leaves
// it out.
JsonArray geoJsonFeatures(const ExportLine& read, bool lineProperty) {
    const LineFacts& facts = read.facts;
    const Heights& heights = facts.heights;
    const LineTextPoints& points = read.points;
    // GeoJSON puts the longitude first, the reverse of the latitude-first order used in the text
    // formats here.
    const auto position = [](const DegreePoint& p) {
        return JsonValue(
            JsonArray{JsonValue(roundedToMicrodegrees(p.lonDeg)), JsonValue(roundedToMicrodegrees(p.latDeg))});
    };
    // RFC 7946 wants a line that crosses the 180th meridian cut there. One piece stays a
    // LineString; more become a MultiLineString, whose coordinates are nested one level deeper.
    const auto pieces = piecesWithin180(points.second1.degrees(), points.second2.degrees());
    JsonArray lines;
    for (const auto& piece : pieces) {
        lines.emplace_back(JsonArray{position(piece[0]), position(piece[1])});
    }
    const JsonObject lineGeometry = pieces.size() == 1
                                        ? JsonObject{{"type", "LineString"}, {"coordinates", lines[0]}}
                                        : JsonObject{{"type", "MultiLineString"}, {"coordinates", JsonValue(lines)}};
    const auto properties = [&](JsonObject object) {
        if (lineProperty) {
            object.insert("line", read.name);
        }
        return object;
    };
    const auto pointFeature = [&](std::string_view role, const TextPoint& p) {
        return JsonValue(JsonObject{
            {"type", "Feature"},
            {"geometry", JsonObject{{"type", "Point"}, {"coordinates", position(p.degrees())}}},
            {"properties", properties(JsonObject{{"name", read.name},
                                                 {"role", role},
                                                 {"lat_text", p.lat.degreeSignText(2)},
                                                 {"lon_text", p.lon.degreeSignText(3)}})},
        });
    };
    // The geometry joins the two whole-second points, while the endpoint features below mark the
    // computed endpoints, so the drawn line need not end exactly on them. "points" states the
    // whole-second points as text, such as "N420710 W0765406".
    const JsonValue lineFeature(JsonObject{
        {"type", "Feature"},
        {"geometry", lineGeometry},
        {"properties",
         properties(JsonObject{
             {"name", read.name},
             {"role", "finish line"},
             {"base_ft_msl", heights.minimumFt},
             {"tops_ft_msl", static_cast<int>(heights.maximumFt)},
             {"length_ft", facts.lengthFt},
             {"heading_deg_true", facts.headingDeg},
             {"points", joined({points.second1.lat.wholeSecondText(2), " ", points.second1.lon.wholeSecondText(3), ", ",
                                points.second2.lat.wholeSecondText(2), " ", points.second2.lon.wholeSecondText(3)})},
         })},
    });
    // The line comes first, then the centre and the two endpoints. The whole-second points get no
    // features of their own.
    return JsonArray{lineFeature, pointFeature("center", points.center), pointFeature("endpoint 1", points.endpoint1),
                     pointFeature("endpoint 2", points.endpoint2)};
}

Result<std::string> buildGeoJson(const AirspaceFields& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> read = namedExportLine(f, heights, options);
    if (!read) {
        return read.refusal();
    }
    return geoJsonBytes(*read);
}

Result<std::string> geoJsonBytes(const ExportLine& read) {
    const JsonValue collection(JsonObject{
        {"type", "FeatureCollection"},
        {"features", geoJsonFeatures(read, false)},
    });
    // A failure of the JSON writer is reported in the document, not thrown, so ok() must be asked
    // before the bytes are taken.
    JsonDocumentBytes document = jsonDocumentBytes(collection);
    if (!document.ok()) {
        return refused("The GeoJSON file cannot be written: " + document.error);
    }
    return std::move(document.bytes);
}

Result<std::string> buildCup(const AirspaceFields& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> read = namedExportLine(f, heights, options);
    if (!read) {
        return read.refusal();
    }
    return cupBytes(*read);
}

// Gives the rows without the header, so that the rows of several lines can stand under one. The
// prefix should come from cupCodePrefix with a set shared by those lines, or their codes may
// clash.
std::string cupRows(const ExportLine& line, std::string_view codePrefix) {
    // name and desc are quoted, a quote in a name doubled: a comma in it then shifts no column.
    const auto quotedField = [](std::string_view text) {
        std::string field = "\"";
        for (const char c : text) {
            // A name such as Finish "A" is written as "Finish ""A""". Both branches are views so
            // that they have one type, and the view of `c` is copied at once.
            field += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
        }
        return field + "\"";
    };
    std::string rows;
    const std::string summary = line.facts.summary();
    for (const NamedPoint& p : namedPoints(line.points, line.name, codePrefix)) {
        // The bare commas hold empty columns in place. Code and summary are quoted without
        // doubling: the summary is made of numbers and fixed words, and the codes from
        // cupCodePrefix hold only capitals and digits.
        rows += joined({quotedField(p.name), ",\"", p.code, "\",,", p.point.lat.cupText(2), ",", p.point.lon.cupText(3),
                        ",,1,,,,\"Finish line ", summary, "\"\r\n"});
    }
    return rows;
}

Result<std::string> cupBytes(const ExportLine& line) {
    // The set starts empty because the file holds one line, so the prefix is never numbered here.
    std::set<std::string> codes;
    return joined({kCupHeader, cupRows(line, cupCodePrefix(line.name, codes))});
}

}  // namespace vantorel
