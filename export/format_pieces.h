// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each format's file (export/formats/) gives its row: the bytes of a file of one line,
// and the pieces of a file of a contest's lines, so that both are made of the same pieces; and
// the helpers the formats share. Inside the export only.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/json_writer.h"
#include "export/text_positions.h"
#include "export/xml_writer.h"

namespace vantorel {

// A file of a contest's lines while it is written: the bytes made and not yet handed on, and
// what a format keeps from one line to the next.
struct ContestFile {
    std::string documentName;  // names the whole (KML's Document)
    std::function<void(std::string_view)> sink;
    std::string out;
    std::size_t lines = 0;  // the lines added so far
    JsonWriter json{out};
    XmlWriter xml{out};
    // GPX wants every waypoint before the first route: the lines wait here for their routes,
    // a few hundred bytes each.
    std::vector<ExportLine> routes;
    std::set<std::string> cupCodes;

    void handOn() {
        if (!out.empty()) {
            sink(out);
            out.clear();
        }
    }
};

// A format's writing. A picture has none: the picture library draws it from the solved line.
struct FormatWriter {
    // The file of one line, or why it cannot be written.
    Result<std::string> (*build)(const LineTexts& fields, const Heights& heights, const ExportOptions& options);
    // A contest's file: what comes before the first line (none: nothing), each line (refused,
    // and nothing added, for the reason its file alone would be refused for), and what ends the
    // file after the last (none: nothing).
    void (*startContest)(ContestFile& file);
    Result<void> (*addToContest)(ContestFile& file, const LineTexts& fields, const Heights& heights,
                                 const ExportOptions& options);
    Result<void> (*finishContest)(ContestFile& file);
};

// Each in the file of its format.
extern const FormatWriter kKeywordFileWriter;
extern const FormatWriter kOpenAirWriter;
extern const FormatWriter kGeoJsonWriter;
extern const FormatWriter kKmlWriter;
extern const FormatWriter kGpxWriter;
extern const FormatWriter kCupWriter;

// A line read from its fields and named; the name checked for a file of UTF-8 text.
Result<ExportLine> namedExportLine(const LineTexts& fields, const Heights& heights, const ExportOptions& options);

// The document, or why it cannot be written: a character that XML cannot carry is refused,
// not left out.
Result<std::string> finishedXml(const XmlWriter& xml, std::string bytes, std::string_view format);

// "42:07:10N 076:54:06W", and the description of the line in KML and GPX.
std::string wholeSecondPair(const TextPoint& p);
std::string lineDescription(const ExportLine& in);

}  // namespace vantorel
