// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/format_pieces.h"

#include "core/joined.h"
#include "export/text_positions.h"

namespace vantorel {

// A line read from its fields and named; the name may be any UTF-8 text of one line.
Result<ExportLine> namedExportLine(const LineTexts& f, const Heights& heights, const ExportOptions& options) {
    // The name is checked before the fields are read, so when both are bad the refusal is about
    // the name.
    if (Result<void> named = checkLineName(options.name, false); !named) {
        return std::move(named).refusal();
    }
    Result<ExportLine> read = readExportLine(f, heights);
    if (read) {
        // Set only on success; a refusal from readExportLine passes through unchanged.
        read->name = options.name;
    }
    return read;
}

Result<std::string> finishedXml(const XmlWriter& xml, std::string bytes, std::string_view format) {
    // Asked after the document is written, since the bytes alone do not show that the writer met a
    // fault.
    if (!xml.status()) {
        return refused(joined({"The ", format, " file cannot be written: ", xml.status().refusal().message}));
    }
    return bytes;
}

std::string wholeSecondPair(const TextPoint& p) {
    // Degrees take two digits for a latitude and three for a longitude, so 76 degrees west starts
    // as 076.
    return joined({p.lat.wholeSecondText(2), " ", p.lon.wholeSecondText(3)});
}

std::string lineDescription(const ExportLine& in) {
    return joined({"Finish line ", in.facts.summary(), ", between the whole-second points ",
                   wholeSecondPair(in.points.second1), " and ", wholeSecondPair(in.points.second2)});
}

}  // namespace vantorel
