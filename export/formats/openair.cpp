// SPDX-License-Identifier: GPL-3.0-or-later
// OpenAir: a line's block, its file, and a contest's blocks with a blank line between them.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/digits.h"
#include "core/joined.h"
#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/latin1.h"
#include "export/number_text.h"
#include "export/text_positions.h"
#include "geodesy/constants.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appends "42:07:10" from whole seconds.
void appendOpenAirSeconds(std::string& out, std::int64_t seconds, int degreeWidth) {
    // Whole-number division cuts the seconds up without rounding: 151630 gives 151630 / 3600 = 42
    // degrees, 151630 / 60 % 60 = 7 minutes and 151630 % 60 = 10 seconds. The casts to unsigned
    // need a count that is not negative, so callers pass a magnitude and write the hemisphere
    // letter themselves.
    appendDigits(out, static_cast<std::uint64_t>(seconds / kWholeSecondsPerDegree),
                 static_cast<std::size_t>(degreeWidth));
    out.push_back(':');
    appendDigits(out, static_cast<std::uint64_t>(seconds / kWholeSecondsPerMinute % kWholeMinutesPerDegree), 2);
    out.push_back(':');
    appendDigits(out, static_cast<std::uint64_t>(seconds % kWholeSecondsPerMinute), 2);
}

// "42:07:10 N" from whole seconds.
std::string openAirSeconds(const TextAngle& a, int degreeWidth) {
    std::string out;
    // The magnitude is read as a count of whole seconds, so this suits the whole-second points and
    // not the finer endpoints.
    appendOpenAirSeconds(out, a.magnitude, degreeWidth);
    out.push_back(' ');
    out.push_back(a.hemisphere);
    return out;
}

// "42:07:10.48 N" from decimal degrees, to a hundredth of a second (0.3 m).
std::string openAirHundredths(double deg, int degreeWidth, char positive, char negative) {
    // Rounds once, to a whole number of hundredths, before the split, so that a carry runs through
    // to the degrees. 42.9999999 becomes 15480000 hundredths and prints as 43:00:00.00; rounding
    // the seconds on their own could print 60.00.
    const auto hundredths = static_cast<std::int64_t>(std::llround(std::abs(deg) * kSecondsPerDegree * 100.0));
    // A negative angle that rounds to nothing takes the positive letter: -0.000001 degrees is 0.36
    // hundredths, rounds to 0 and is written as N or E.
    const char letter = deg < 0.0 && hundredths != 0 ? negative : positive;
    std::string out;
    appendOpenAirSeconds(out, hundredths / 100, degreeWidth);
    out.push_back('.');
    appendDigits(out, static_cast<std::uint64_t>(hundredths % 100), 2);
    out.push_back(' ');
    out.push_back(letter);
    return out;
}

// "1500ft AMSL": OpenAir's strict readers take digits with an optional fraction and no sign.
Result<std::string> openAirHeight(double feet, Answer which) {
    const std::string number = numberText(feet);
    if (feet < 0.0) {
        return refused(joined({answerLabel(which), ": ", quoted(number),
                               " lies below sea level, which OpenAir cannot state (its heights carry no sign); give "
                               "a height above sea level."}),
                       which);
    }
    // numberText may give an exponent form for a very large or very small height, and the "e" is
    // how that is recognised here.
    if (number.find('e') != std::string::npos) {
        return refused(joined({answerLabel(which), ": ", quoted(number),
                               " cannot be written as a plain number of feet in OpenAir; give a height such as 1500."}),
                       which);
    }
    return number + "ft AMSL";
}

// The ring of an OpenAir airspace and the comment that says what it is.
struct OpenAirRing {
    std::vector<std::string> points;  // "DP ..." lines
    std::string shape;                // "* Points: ..."
};

// Without a corridor width the ring is the line itself, there and back; with one it is a
// four-cornered corridor around the same two points.
Result<OpenAirRing> openAirRing(const LineTextPoints& points, std::optional<double> corridorWidthFt) {
    OpenAirRing ring;
    if (!corridorWidthFt) {
        const auto dp = [](const TextPoint& p) {
            return joined({"DP ", openAirSeconds(p.lat, 2), " ", openAirSeconds(p.lon, 3)});
        };
        // Three points that enclose no area: out to the second point and back to the first, which
        // closes the ring.
        ring.points = {dp(points.second1), dp(points.second2), dp(points.second1)};
        ring.shape = "* Points: the nearest whole seconds inside the endpoints, the ring closed back to endpoint 1";
        return ring;
    }
    const Result<CorridorCorners> corners =
        corridorCorners(points.second1.degrees(), points.second2.degrees(), *corridorWidthFt);
    if (!corners) {
        return corners.refusal();
    }
    // Five steps over four corners: i % 4 turns the last index, 4, back into 0, so the first
    // corner is written again and closes the ring.
    for (std::size_t i = 0; i <= 4; ++i) {
        const DegreePoint& c = corners->at(i % 4);
        // Corners seldom fall on whole seconds, and a second of latitude is about 31 m, so
        // rounding to seconds would bend a narrow corridor out of shape. Hence the hundredths.
        ring.points.push_back(
            joined({"DP ", openAirHundredths(c.latDeg, 2, 'N', 'S'), " ", openAirHundredths(c.lonDeg, 3, 'E', 'W')}));
    }
    ring.shape = joined({"* Points: a corridor ", numberText(*corridorWidthFt),
                         " ft wide around the nearest whole seconds inside the endpoints, the ring closed back to its "
                         "first corner"});
    return ring;
}

// The OpenAir block of a line: its comment lines, then the airspace, each line ended by CR LF,
// as UTF-8 (the caller turns it into 8-bit text).
Result<std::string> openAirBlock(const LineTexts& f, const ExportLine& line, std::optional<double> corridorWidthFt) {
    const LineFacts& facts = line.facts;
    // Both heights and the ring are settled before any text is made, so a refusal never leaves
    // half a block. The Answer passed along makes the refusal name the height at fault.
    const Result<std::string> base = openAirHeight(facts.heights.minimumFt, Answer::MinimumHeight);
    if (!base) {
        return base;
    }
    const Result<std::string> tops = openAirHeight(facts.heights.maximumFt, Answer::MaximumHeight);
    if (!tops) {
        return tops;
    }
    const Result<OpenAirRing> ring = openAirRing(line.points, corridorWidthFt);
    if (!ring) {
        return ring.refusal();
    }
    std::string text;
    // The pieces are views, some of them into temporaries such as the result of numberText. They
    // live until the call to add ends, which is long enough because the text is copied at once;
    // the views must not be kept.
    const auto add = [&text](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            text += piece;
        }
        text += kLineEnd;
    };
    add({"* ", line.name, " finish line"});
    // The comment lines quote the texts of `f` as they stand, whereas the ring comes from
    // line.points. Both arguments must therefore describe the same line, or the comments and the
    // airspace would disagree.
    add({"* Centre ", f.CenterLat, " ", f.CenterLon});
    add({"* Endpoint 1 ", f.Elat1, " ", f.Elon1});
    add({"* Endpoint 2 ", f.Elat2, " ", f.Elon2});
    add({"* Length ", numberText(facts.lengthFt), " ft (", numberText(facts.lengthFt / kFeetPerStatuteMile),
         " statute miles), end to end bearing ", f.FTdir, " degrees true"});
    add({ring->shape});
    // AC opens a new airspace in OpenAir, and the records after it, from AY to the DP lines,
    // belong to it. It has to stay ahead of them.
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

// Each block is the file of its line alone, a blank line between two.
Result<void> addOpenAir(ContestFile& file, const LineTexts& fields, const Heights& heights,
                        const ExportOptions& options) {
    // Goes through buildOpenAir, so a contest's block gets the same checks as a single file and is
    // already in 8-bit bytes when it is appended. A refusal returns before file.out is touched.
    Result<std::string> block = buildOpenAir(fields, heights, options);
    if (!block) {
        return std::move(block).refusal();
    }
    // The blank line goes in front of a block, not after it, so the file neither starts nor ends
    // with one. file.lines is read here but not raised.
    if (file.lines > 0) {
        file.out += "\r\n";
    }
    file.out += *block;
    return {};
}

}  // namespace

Result<std::string> buildOpenAir(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    // The checks run in the order name, fields, reading, and the first to fail is the one
    // reported.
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
    // readExportLine is not given the name, so it is set here, before openAirBytes checks it and
    // writes it into the block.
    read->name = options.name;
    return openAirBytes(f, *read, options.corridorWidthFt);
}

// Also serves a caller that already holds a read line. On the way from buildOpenAir the name is
// checked a second time, which changes nothing there.
Result<std::string> openAirBytes(const LineTexts& f, const ExportLine& line, std::optional<double> corridorWidthFt) {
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
    // The conversion to 8-bit text comes last and covers the whole block, so the steps before it
    // can work in UTF-8 throughout.
    return latin1Bytes(*block);
}

// No start or finish step: each block is complete in itself, so a contest file needs no header and
// no closing text.
const FormatWriter kOpenAirWriter{buildOpenAir, nullptr, addOpenAir, nullptr};

}  // namespace vantorel
