// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/formats.h"

#include "export/other_formats.h"
#include "geodesy/leading_number.h"
#include "geodesy/typed_text.h"
#include "solver/line_shapes.h"

namespace vantorel {

namespace {

constexpr struct {
    std::string_view name;
    ExportFormat format;
} kFormatNames[] = {
    {"tnp", ExportFormat::KeywordFile}, {"openair", ExportFormat::OpenAir}, {"geojson", ExportFormat::GeoJson},
    {"kml", ExportFormat::Kml},         {"gpx", ExportFormat::Gpx},         {"cup", ExportFormat::Cup},
    {"svg", ExportFormat::Svg},         {"png", ExportFormat::Png},
};

FileBytes refused(const QString& message) {
    FileBytes out;
    out.error = message;
    return out;
}

}  // namespace

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    for (const auto& f : kFormatNames) {
        if (f.name == name) {
            return f.format;
        }
    }
    return std::nullopt;
}

bool isPictureFormat(ExportFormat format) { return format == ExportFormat::Svg || format == ExportFormat::Png; }

FileBytes buildAirspaceExport(ExportFormat format, const AirspaceFields& fields, const Heights& heights,
                              std::optional<double> corridorWidthFt) {
    if (corridorWidthFt && format != ExportFormat::OpenAir) {
        return refused(QStringLiteral("a corridor is written as OpenAir only"));
    }
    switch (format) {
        case ExportFormat::KeywordFile: return buildAirspaceFile(fields, heights);
        case ExportFormat::OpenAir: return buildOpenAir(fields, heights, corridorWidthFt);
        case ExportFormat::GeoJson: return buildGeoJson(fields, heights);
        case ExportFormat::Kml: return buildKml(fields, heights);
        case ExportFormat::Gpx: return buildGpx(fields, heights);
        case ExportFormat::Cup: return buildCup(fields, heights);
        case ExportFormat::Svg:
        case ExportFormat::Png: break;
    }
    return refused(QStringLiteral("a picture is drawn from the solved line, not built as an airspace file"));
}

CorridorWidth readCorridorWidth(std::string_view typed) {
    CorridorWidth width;
    const Result<std::string> reading = readLengthText(typed);
    if (!reading.ok()) {
        width.refusal = reading.refusal().message;
        return width;
    }
    const double feet = leadingNumber(*reading);
    if (!(feet > 0.0) || feet > kMaxCorridorWidthFt) {
        width.status = CorridorWidth::Status::OutOfRange;
        return width;
    }
    width.status = CorridorWidth::Status::Accepted;
    width.feet = feet;
    return width;
}

}  // namespace vantorel
