// SPDX-License-Identifier: GPL-3.0-or-later
// SeeYou CUP waypoints: a line's five, and a contest's, whose names and codes are each their own.

#include <set>

#include "core/joined.h"
#include "export/format_builders.h"
#include "export/format_pieces.h"
#include "export/text_positions.h"

namespace vantorel {

namespace {

constexpr std::string_view kCupHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";

// The rows of a line's five waypoints with the codes of `prefix`.
std::string cupRows(const ExportLine& line, std::string_view codePrefix) {
    // name and desc are quoted, a quote in a name doubled: a comma in it then shifts no column.
    const auto quotedField = [](std::string_view text) {
        std::string field = "\"";
        for (const char c : text) {
            field += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
        }
        return field + "\"";
    };
    std::string rows;
    const std::string summary = line.facts.summary();
    for (const NamedPoint& p : namedPoints(line.points, line.name, codePrefix)) {
        rows += joined({quotedField(p.name), ",\"", p.code, "\",,", p.point.lat.cupText(2), ",", p.point.lon.cupText(3),
                        ",,1,,,,\"Finish line ", summary, "\"\r\n"});
    }
    return rows;
}

void startCup(ContestFile& file) { file.out += kCupHeader; }

Result<void> addCup(ContestFile& file, const LineTexts& fields, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> line = namedExportLine(fields, heights, options);
    if (!line) {
        return line.refusal();
    }
    file.out += cupRows(*line, cupCodePrefix(line->name, file.cupCodes));
    return {};
}

}  // namespace

Result<std::string> buildCup(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    const Result<ExportLine> read = namedExportLine(f, heights, options);
    if (!read) {
        return read.refusal();
    }
    return cupBytes(*read);
}

Result<std::string> cupBytes(const ExportLine& line) {
    std::set<std::string> codes;
    return joined({kCupHeader, cupRows(line, cupCodePrefix(line.name, codes))});
}

const FormatWriter kCupWriter{buildCup, startCup, addCup, nullptr};

}  // namespace vantorel
