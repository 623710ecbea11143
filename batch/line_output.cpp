// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/line_output.h"

#include <vector>

#include "batch/csv.h"
#include "core/joined.h"

namespace vantorel::batch {

// Reads a mode's name and writes a line's result as plain text, JSON or CSV. All the writers walk
// kColumns in its order, picking each text through the column's member pointer, and put the error
// last, so CSV rows stay aligned with csvHeader.
Result<SolveMode> modeFromName(std::string_view name) {
    if (const std::optional<SolveMode> mode = solveModeNamed(name)) {
        return *mode;
    }
    return refused(joined({"Mode: ", quoted(name), " is not a mode; write endpoint or center."}));
}

// The error's line is written even when the error is empty.
std::string plainText(const LineTexts& texts, std::string_view error) {
    std::string out;
    for (const Column& column : kColumns) {
        out.append(column.name).append(": ").append(texts.*column.text).push_back('\n');
    }
    out.append(kErrorColumn).append(": ").append(error).push_back('\n');
    return out;
}

// The mode opens the object, so every later pair can begin with a comma without a test for the
// first.
std::string jsonText(SolveMode mode, const LineTexts& texts, std::string_view error) {
    std::string out = "{\"mode\": ";
    appendJsonString(out, solveModeName(mode));
    for (const Column& column : kColumns) {
        out.append(", ");
        appendJsonString(out, column.name);
        out.append(": ");
        appendJsonString(out, texts.*column.text);
    }
    out.append(", ");
    appendJsonString(out, kErrorColumn);
    out.append(": ");
    appendJsonString(out, error);
    out.append("}\n");
    return out;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// appendRecord supplies the final LF.
const std::string& csvHeader() {
    static const std::string header = [] {
        std::vector<std::string_view> names;
        for (const Column& column : kColumns) {
            names.push_back(column.name);
        }
        names.push_back(kErrorColumn);
        std::string out;
        csv::appendRecord(out, names);
        return out;
    }();
    return header;
}

void appendCsvRow(std::string& out, const LineTexts& texts, std::string_view error) {
    for (const Column& column : kColumns) {
        csv::appendField(out, texts.*column.text);
        out.push_back(',');
    }
    csv::appendField(out, error);
    out.push_back('\n');
}

// Keeps the field count of a full row: with three columns and the error "bad" it would append
// ",,,bad", four fields.
void appendCsvRow(std::string& out, std::string_view error) {
    out.append(kColumns.size(), ',');  // each empty text is only its comma
    csv::appendField(out, error);
    out.push_back('\n');
}

}  // namespace vantorel::batch
