// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/formats.h"

#include "export/other_formats.h"
#include "geodesy/joined.h"
#include "geodesy/leading_number.h"
#include "geodesy/typed_text.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

Result<std::string> keywordFile(const AirspaceFields& f, const Heights& h, const ExportOptions& options) {
    return buildAirspaceFile(f, h, options.name);
}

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
     keywordFile},
    {ExportFormat::OpenAir,
     "openair",
     false,
     "OpenAir",
     {"air", "txt"},
     "--format openair",
     "an OpenAir airspace (class AC UNC, AY CTR): the two whole-second\n"
     "points closed back to endpoint 1, heights as \"1500ft AMSL\" (a height\n"
     "below sea level is refused: OpenAir heights carry no sign)",
     buildOpenAir},
    {ExportFormat::OpenAir,
     "openair",
     true,
     "OpenAir corridor",
     {"air", "txt"},
     "--corridor FEET",
     "(openair only) write the line as a rectangle of that total width around\n"
     "the whole-second points, for readers that need a real polygon; more\n"
     "than 0 and at most 10000",
     buildOpenAir},
    {ExportFormat::GeoJson,
     "geojson",
     false,
     "GeoJSON",
     {"geojson", ""},
     "--format geojson",
     "a GeoJSON FeatureCollection (RFC 7946): the line through the whole-second\n"
     "points, split at the 180th meridian, and the centre and the computed\n"
     "endpoints as points; coordinate texts in lat_text and lon_text",
     buildGeoJson},
    {ExportFormat::Kml,
     "kml",
     false,
     "KML",
     {"kml", ""},
     "--format kml",
     "KML for map tools: the line, the finish window as a wall from the minimum\n"
     "to the maximum height, and endpoint 1, the centre and endpoint 2",
     buildKml},
    {ExportFormat::Gpx,
     "gpx",
     false,
     "GPX",
     {"gpx", ""},
     "--format gpx",
     "GPX 1.1 for GPS units: the five points as waypoints, a route through the\n"
     "whole-second points",
     buildGpx},
    {ExportFormat::Cup,
     "cup",
     false,
     "SeeYou CUP waypoints",
     {"cup", ""},
     "--format cup",
     "SeeYou CUP waypoints for gliding software: the five points",
     buildCup},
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
     nullptr},
    {ExportFormat::Png,
     "png",
     false,
     "Picture PNG",
     {"png", ""},
     "--format png",
     "the same picture as a PNG image",
     nullptr},
}};

}  // namespace

std::string FormatRow::dialogFilter() const {
    std::string filter = std::string(fileType) + " (";
    for (const std::string_view extension : extensions) {
        if (!extension.empty()) {
            filter += filter.back() == '(' ? "*." : " *.";
            filter += extension;
        }
    }
    return filter + ")";
}

std::span<const FormatRow> formatRows() { return kRows; }

const FormatRow* formatNamed(std::string_view name) {
    for (const FormatRow& row : kRows) {
        if (row.name == name && !row.corridor) {
            return &row;
        }
    }
    return nullptr;
}

const FormatRow& formatRow(ExportFormat format) {
    for (const FormatRow& row : kRows) {
        if (row.format == format) {
            return row;
        }
    }
    return kRows.front();
}

std::string formatNames(std::string_view between, std::string_view last) {
    std::string names;
    std::size_t count = 0;
    std::size_t total = 0;
    for (const FormatRow& row : kRows) {
        total += row.corridor ? 0 : 1;
    }
    for (const FormatRow& row : kRows) {
        if (row.corridor) {
            continue;
        }
        if (count > 0) {
            names += count + 1 == total ? last : between;
        }
        names += row.name;
        ++count;
    }
    return names;
}

bool isPictureFormat(ExportFormat format) { return formatRow(format).isPicture(); }

bool holdsLatin1Only(ExportFormat format) {
    return format == ExportFormat::KeywordFile || format == ExportFormat::OpenAir;
}

Result<std::string> buildAirspaceExport(ExportFormat format, const AirspaceFields& fields, const Heights& heights,
                                        const ExportOptions& options) {
    if (options.corridorWidthFt && format != ExportFormat::OpenAir) {
        return refused("a corridor is written as OpenAir only");
    }
    const FormatRow& row = formatRow(format);
    if (row.isPicture()) {
        return refused("a picture is drawn from the solved line, not built as an airspace file");
    }
    return row.build(fields, heights, options);
}

Result<double> readCorridorWidthFeet(std::string_view typed) {
    const Result<std::string> reading = readLengthText(typed);
    if (!reading) {
        return reading.refusal();
    }
    return leadingNumber(*reading);
}

bool isCorridorWidth(double feet) { return feet > 0.0 && feet <= kMaxCorridorWidthFt; }

}  // namespace vantorel
