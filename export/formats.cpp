// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/formats.h"

#include "core/joined.h"
#include "export/format_pieces.h"
#include "geodesy/leading_number.h"
#include "solver/line_shapes.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

// Holds the table of formats and answers questions about it by walking its rows. Building a file
// looks up the row, refuses what the row cannot do, and then calls the row's writer; the corridor
// readers turn typed text into a width for that call. Row order carries meaning: formatRow returns
// the first match, so the OpenAir ring has to stand before the corridor row. A null writer marks a
// picture, and it has to be ruled out before any call through it.
constexpr std::array<FormatRow, 9> kRows{{
    {ExportFormat::KeywordFile,
     "tnp",
     false,
     "Airspace keyword file",
     {"txt", ""},
     "--format tnp",
     "(the default) the 17-line keyword file, byte for byte what the window's\n"
     "Export writes: CR LF line ends, 8-bit (ISO 8859-1) text; numbers in every\n"
     "format have a full stop, whatever the regional settings",
     "text/plain",
     true,
     true,
     false,
     "Export Airspace File",
     &kKeywordFileWriter},
    {ExportFormat::OpenAir,
     "openair",
     false,
     "OpenAir",
     {"air", "txt"},
     "--format openair",
     "an OpenAir airspace (class AC UNC, AY CTR): the two whole-second\n"
     "points closed back to endpoint 1, heights as \"1500ft AMSL\" (a height\n"
     "below sea level is refused: OpenAir heights carry no sign)",
     "text/plain",
     true,
     true,
     true,
     "",
     &kOpenAirWriter},
    {ExportFormat::OpenAir,
     "openair",
     true,
     "OpenAir corridor",
     {"air", "txt"},
     "--corridor FEET",
     "(openair only) write the line as a rectangle of that total width around\n"
     "the whole-second points, for readers that need a real polygon; more\n"
     "than 0 and at most 10000",
     "text/plain",
     true,
     true,
     true,
     "",
     &kOpenAirWriter},
    {ExportFormat::GeoJson,
     "geojson",
     false,
     "GeoJSON",
     {"geojson", ""},
     "--format geojson",
     "a GeoJSON FeatureCollection (RFC 7946): the line through the whole-second\n"
     "points, split at the 180th meridian, and the centre and the computed\n"
     "endpoints as points; coordinate texts in lat_text and lon_text",
     "application/geo+json",
     false,
     false,
     false,
     "",
     &kGeoJsonWriter},
    {ExportFormat::Kml,
     "kml",
     false,
     "KML",
     {"kml", ""},
     "--format kml",
     "KML for map tools: the line, the finish window as a wall from the minimum\n"
     "to the maximum height, and endpoint 1, the centre and endpoint 2",
     "application/vnd.google-earth.kml+xml",
     false,
     false,
     false,
     "",
     &kKmlWriter},
    {ExportFormat::Gpx,
     "gpx",
     false,
     "GPX",
     {"gpx", ""},
     "--format gpx",
     "GPX 1.1 for GPS units: the five points as waypoints, a route through the\n"
     "whole-second points",
     "application/gpx+xml",
     false,
     false,
     false,
     "",
     &kGpxWriter},
    {ExportFormat::Cup,
     "cup",
     false,
     "SeeYou CUP waypoints",
     {"cup", ""},
     "--format cup",
     "SeeYou CUP waypoints for gliding software: the five points",
     "text/csv",
     false,
     false,
     false,
     "",
     &kCupWriter},
    {ExportFormat::Svg,
     "svg",
     false,
     "Picture SVG",
     {"svg", ""},
     "--format svg",
     "a picture of the line (SVG): the computed line, its centre, the\n"
     "whole-second points and the segment between them, the whole seconds\n"
     "around each end, a north arrow, a scale bar, heading and length, every\n"
     "point labelled with its text",
     "image/svg+xml",
     false,
     false,
     false,
     "",
     nullptr},
    {ExportFormat::Png,
     "png",
     false,
     "Picture PNG",
     {"png", ""},
     "--format png",
     "the same picture as a PNG image",
     "image/png",
     false,
     false,
     false,
     "",
     nullptr},
}};

}  // namespace

std::string FormatRow::dialogFilter() const {
    std::string filter = std::string(fileType) + " (";
    for (const std::string_view extension : extensions) {
        if (!extension.empty()) {
            // The filter ends in "(" only before the first extension, so that one gets no space:
            // "OpenAir (" becomes "OpenAir (*.air" and then "OpenAir (*.air *.txt". The unused
            // second slot of a row with one extension is empty and skipped.
            filter += filter.back() == '(' ? "*." : " *.";
            filter += extension;
        }
    }
    return filter + ")";
}

// The table lives as long as the program, so the span and pointers to its rows may be kept.
std::span<const FormatRow> formatRows() { return kRows; }

const FormatRow* formatNamed(std::string_view name) {
    for (const FormatRow& row : kRows) {
        // Both OpenAir rows are named "openair"; passing over the corridor row gives the ring
        // wherever the two stand. The match is exact, so "KML" finds nothing and the caller gets
        // null.
        if (row.name == name && !row.corridor) {
            return &row;
        }
    }
    return nullptr;
}

// A successful result never holds a null pointer, so callers test the result and then dereference
// twice. A value cast from a number outside the enum, such as 42, matches no row and is refused
// with that number in the message.
Result<const FormatRow*> formatRow(ExportFormat format) {
    for (const FormatRow& row : kRows) {
        if (row.format == format) {
            return &row;
        }
    }
    return refused(joined({"no format has the number ", std::to_string(static_cast<int>(format))}));
}

namespace {

// The names of the rows (their first, for OpenAir) that `wanted` takes, joined.
template <typename Wanted>
std::string namesOf(std::string_view between, std::string_view last, Wanted wanted) {
    std::string names;
    std::size_t count = 0;
    // Counted in a first pass, because the loop that joins has to know which name is the last
    // before it writes the separator in front of it.
    std::size_t total = 0;
    for (const FormatRow& row : kRows) {
        total += !row.corridor && wanted(row) ? 1 : 0;
    }
    for (const FormatRow& row : kRows) {
        // Has to skip exactly the rows that the count above left out, or the last separator would
        // land in the wrong place.
        if (row.corridor || !wanted(row)) {
            continue;
        }
        if (count > 0) {
            // For the addable formats total is 2: "tnp" is written with count 0 and no separator,
            // then at "openair" count + 1 is 2, so `last` goes between them. A single name gets
            // neither separator.
            names += count + 1 == total ? last : between;
        }
        names += row.name;
        ++count;
    }
    return names;
}

}  // namespace

std::string formatNames(std::string_view between, std::string_view last) {
    // Takes every row, yet "openair" appears once, since namesOf drops the corridor row itself.
    return namesOf(between, last, [](const FormatRow&) { return true; });
}

std::string addableFormatNames(std::string_view between, std::string_view last) {
    return namesOf(between, last, [](const FormatRow& row) { return row.addsIntoFile; });
}

bool isPictureFormat(ExportFormat format) {
    const Result<const FormatRow*> row = formatRow(format);
    // False also stands for a format with no row, so it does not prove that there is a writer to
    // call.
    return row && (*row)->isPicture();
}

bool holdsLatin1Only(ExportFormat format) {
    const Result<const FormatRow*> row = formatRow(format);
    return row && (*row)->latin1Only;
}

bool takesCorridor(ExportFormat format) {
    const Result<const FormatRow*> row = formatRow(format);
    // The row found for OpenAir is the ring, not the corridor row, so the ring's takesCorridor has
    // to be true as well.
    return row && (*row)->takesCorridor;
}

Result<std::string> buildAirspaceExport(ExportFormat format, const LineTexts& fields, const Heights& heights,
                                        const ExportOptions& options) {
    const Result<const FormatRow*> row = formatRow(format);
    if (!row) {
        return row.refusal();
    }
    // Tests whether a width was given, not its value: a width of 0 is refused for KML too. It
    // comes before the picture test, so an SVG with a corridor is refused for the corridor. The
    // width's range is not checked here.
    if (options.corridorWidthFt && !(*row)->takesCorridor) {
        return refused("a corridor is written as OpenAir only");
    }
    if ((*row)->isPicture()) {
        return refused("a picture is drawn from the solved line, not built as an airspace file");
    }
    // Reached only with a writer that is not null, since the picture test above has returned for
    // the others.
    return (*row)->writer->build(fields, heights, options);
}

Result<double> readCorridorWidthFeet(std::string_view typed) {
    const Result<std::string> reading = readWidthText(typed);
    if (!reading) {
        return reading.refusal();
    }
    // The reader has already accepted the text and given it back as a string, from which the
    // number is taken. No range is tested in this function, so callers still have to ask
    // isCorridorWidth.
    return leadingNumber(*reading);
}

// Zero is out and the maximum itself is in. A NaN fails the first comparison and infinity the
// second, so neither counts as a width.
bool isCorridorWidth(double feet) { return feet > 0.0 && feet <= kMaxCorridorWidthFt; }

}  // namespace vantorel

namespace vantorel {

Result<double> readCorridorWidth(std::string_view typed) {
    // An empty text and one of spaces and tabs alone both end here, before the length reader sees
    // them, so the user gets a suggested width instead of a parsing reason.
    if (typed.find_first_not_of(" \t") == std::string_view::npos) {
        return refused(joined({answerLabel(Answer::CorridorWidth),
                               ": give the corridor's total width in feet (100 is a good width)."}),
                       Answer::CorridorWidth);
    }
    const Result<double> width = readCorridorWidthFeet(typed);
    if (!width) {
        // Keeps the length reader's reason but puts the answer's label before it, and attaches the
        // answer so that the caller can tell which question was refused.
        return refused(joined({answerLabel(Answer::CorridorWidth), ": ", width.refusal().message, "."}),
                       Answer::CorridorWidth);
    }
    // A number that reads well can still be out of range: "0" gets this far and is refused here.
    // The message quotes the text as typed, not the number read from it.
    if (!isCorridorWidth(*width)) {
        return refused(joined({answerLabel(Answer::CorridorWidth), ": ", quoted(typed),
                               " is no width; give the total width in feet, more than 0 and at most ",
                               std::to_string(static_cast<int>(kMaxCorridorWidthFt)), "."}),
                       Answer::CorridorWidth);
    }
    return *width;
}

}  // namespace vantorel
