// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/check_table.h"

#include <vector>

#include "batch/csv.h"
#include "export/number_text.h"

namespace vantorel::flight {

namespace {

// A small negative such as -0.04 with one decimal would read "-0.0"; the sign goes only when no
// digit but 0 is left, so "-0.4" keeps it.
std::string fixed(double value, int decimals) {
    std::string out = fixedText(value, decimals);
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);  // no "-0.0"
    }
    return out;
}

}  // namespace

std::string checkCsvHeader() {
    std::string out;
    csv::appendRecord(out, std::vector<std::string_view>(std::begin(kCheckColumns), std::end(kCheckColumns)));
    return out;
}

void appendCheckCsvRow(std::string& out, const std::string& file, const FlightReport& r) {
    std::vector<std::string> fields{file, r.pilot, r.competitionId, r.date ? dateText(*r.date) : ""};
    if (r.counts) {
        const Crossing& c = r.crossings[*r.counts];
        fields.insert(fields.end(),
                      {centisecondText(c.centiseconds), std::string(directionName(c.direction)),
                       c.heightFt ? fixed(*c.heightFt, 1) : "", std::string(windowName(c.window)), fixed(c.alongFt, 1),
                       fixed(c.endMarginFt, 1), std::to_string(c.fixAfter - c.fixBefore)});
    } else {
        // Seven blanks stand for the seven fields of a crossing, so each row has 4 + 7 + 2 = 13
        // fields, as many as kCheckColumns.
        fields.insert(fields.end(), 7, "");
    }
    // Blank for a log with an error, where 0 would read as a flight that never crossed; crossings
    // beyond the listing cap are included.
    fields.push_back(r.error.empty() ? std::to_string(r.crossings.size() + r.unlistedCrossings) : "");
    fields.push_back(r.error);
    // Built after the last push_back, since growing `fields` moves the strings these views point
    // into.
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    csv::appendRecord(out, views);
}

std::string checkCsv(std::span<const std::string> files, std::span<const FlightReport> reports) {
    std::string out = checkCsvHeader();
    for (std::size_t i = 0; i < files.size() && i < reports.size(); ++i) {
        appendCheckCsvRow(out, files[i], reports[i]);
    }
    return out;
}

}  // namespace vantorel::flight
