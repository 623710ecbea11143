// SPDX-License-Identifier: GPL-3.0-or-later
// export --batch's rows, with the standard library alone: the command line writes them into a
// file or its standard output, the web page's module into a download.

#include "cli/contest_rows.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv.h"
#include "cli/line_output.h"
#include "export/airspace_file.h"
#include "export/contest_file.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

// Turns CSV rows into the bytes of one export file. writeContestRows has readHeader judge the
// first record, calls `begin` once, then passes each later record through readRow and, while no
// row has failed, on to the ContestFileWriter that feeds `write`. The set of names is the state
// the rows share: it is how a row learns that an earlier one took its name. After a failure the
// loop goes on only to report further bad rows, so a caller must drop what `write` received
// whenever the status is not 0.
constexpr std::string_view kColumns[] = {"name", "mode", "lat", "lon", "heading", "length", "base", "tops"};
constexpr std::size_t kLineColumns = std::size(kColumns);
constexpr std::string_view kCorridorColumn = "corridor";

// Only `field` is lowered, and only A to Z, so `name` must be lowercase already: "Lat" matches
// "lat". The sizes are compared first because std::equal is given no end for `name`.
bool sameName(std::string_view field, std::string_view name) {
    return field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// Whether the first record is the header (any letter case), and whether it has the corridor
// column; why not otherwise.
Result<bool> readHeader(bool any, const std::vector<std::string>& fields, const std::string& error) {
    if (!any) {
        return refused("the input is empty");
    }
    // Comes before the count, since a record with an error may hold only part of its fields and a
    // complaint about their number would mislead.
    if (!error.empty()) {
        return refused(error);
    }
    if (fields.size() != kLineColumns && fields.size() != kLineColumns + 1) {
        return refused(joined({"it has ", std::to_string(fields.size()), fields.size() == 1 ? " field" : " fields"}));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view wanted = i < kLineColumns ? kColumns[i] : kCorridorColumn;
        if (!sameName(fields[i], wanted)) {
            // The field is cut to 40 bytes in the message, as input that is no CSV at all can
            // arrive as one very long field.
            constexpr std::size_t kShown = 40;
            const std::string_view field = fields[i];
            return refused(joined({"field ", std::to_string(i + 1), " is \"", field.substr(0, kShown),
                                   field.size() > kShown ? "..." : "", "\", not ", wanted}));
        }
    }
    return fields.size() == kLineColumns + 1;
}

// One row of the file: its line, or why it cannot be written.
struct RowLine {
    LineTexts fields;
    Heights heights;
    ExportOptions options;
};

Result<RowLine> readRow(const std::vector<std::string>& fields, const std::string& error, bool corridorColumn,
                        ExportFormat format, const std::set<std::string>& names) {
    // The reader's error goes first: the fields beside it may be incomplete.
    if (!error.empty()) {
        return refused(error);
    }
    const std::size_t wanted = kLineColumns + (corridorColumn ? 1 : 0);
    // A blank line arrives as one empty field. It is not skipped but fails like any bad row, with
    // a message of its own.
    if (fields.size() == 1 && fields.front().empty()) {
        return refused(joined({"the row is empty; a row needs ", std::to_string(wanted), " fields"}));
    }
    // The indexes below rest on this exact count: 0 to 7 exist in each row that passes, and 8
    // exists only with the corridor column.
    if (fields.size() != wanted) {
        return refused(
            joined({"the row has ", std::to_string(fields.size()), " fields; a row needs ", std::to_string(wanted)}));
    }
    RowLine row;
    const bool latin1Only = holdsLatin1Only(format);
    Result<std::string> name = readLineName(fields[0], latin1Only);
    if (!name) {
        return refused("Name: " + name.refusal().message);
    }
    // Compares the name as readLineName returned it, not the raw field, because that is the form
    // the set holds.
    if (names.count(*name) != 0) {
        return refused(joined(
            {"Name: ", vantorel::quoted(*name), " names an earlier row too; every line needs a name of its own"}));
    }
    row.options.name = std::move(name).value();
    const std::optional<SolveMode> mode = solveModeNamed(fields[1]);
    if (!mode) {
        return refused(joined({"Mode: ", vantorel::quoted(fields[1]), " is not a mode; write endpoint or center"}));
    }
    // Each row gets a new state, so nothing that a calculation leaves in it reaches the next row.
    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(LineInput{*mode, fields[2], fields[3], fields[4], fields[5]}, state);
    if (!line.ok()) {
        return line.refusal();
    }
    row.fields = line.texts;
    // Both heights are read in one call, so the refusal's answer decides which column the message
    // names; whatever is not the minimum height is put down to tops.
    const Result<Heights> heights = readGivenHeights(fields[6], fields[7]);
    if (!heights) {
        return refused((heights.refusal().answer == Answer::MinimumHeight ? "Base: " : "Tops: ") +
                       heights.refusal().message);
    }
    row.heights = *heights;
    // corridorColumn is tested first because fields[8] does not exist without it. An empty field
    // leaves corridorWidthFt as ExportOptions sets it.
    if (corridorColumn && !fields[8].empty()) {
        if (!takesCorridor(format)) {
            return refused("Corridor: a corridor is written as OpenAir only; leave the column empty");
        }
        const Result<double> width = readCorridorWidth(fields[8]);
        if (!width) {
            return refused("Corridor: " + width.refusal().message);
        }
        row.options.corridorWidthFt = *width;
    }
    return row;
}

}  // namespace

// Returns 2 for a refused header, the status of `begin` if that is not 0, 1 when a row or the end
// of the file fails, and 0 otherwise. `write` may have been called before a later row fails.
int writeContestRows(std::istream& in, std::string_view source, ExportFormat format, const std::string& documentName,
                     const std::function<int()>& begin, const std::function<void(std::string_view)>& write,
                     std::FILE* err) {
    // A string_view need not end in a null character, which the %s in the messages below relies
    // on.
    const std::string name(source);
    // Skip a byte order mark.
    if (in.peek() == 0xEF) {
        char mark[3] = {};
        in.read(mark, 3);
        if (std::string_view(mark, 3) != "\xEF\xBB\xBF") {
            in.clear();
            in.seekg(0);
        }
    }
    csv::Reader reader(in);
    std::vector<std::string> fields;
    std::string error;
    const bool any = reader.next(fields, error);
    const Result<bool> header = readHeader(any, fields, error);
    if (!header) {
        std::fprintf(err,
                     "vantorel-cli: %s: the first row must be %.*s, with a column corridor after them for "
                     "OpenAir corridors; %s\n",
                     name.c_str(), static_cast<int>(kExportHeader.size()), kExportHeader.data(),
                     header.refusal().message.c_str());
        return 2;
    }
    const bool corridorColumn = *header;
    // Runs only once the header is accepted, so a file with a wrong header never gets as far as
    // opening the output.
    if (const int status = begin(); status != 0) {
        return status;
    }
    ContestFileWriter writer(format, documentName, write);

    std::set<std::string> names;
    std::size_t rows = 0;
    std::size_t failed = 0;
    while (reader.next(fields, error)) {
        ++rows;
        Result<RowLine> row = readRow(fields, error, corridorColumn, format, names);
        Result<void> added;
        if (row) {
            // Entered before the writer is asked, so a later duplicate is reported even if this
            // row is not added. A row that readRow refused does not claim its name: a second row
            // with that name is judged on its own.
            names.insert(row->options.name);
            // Once a row has failed nothing more is written, but every row is read and checked.
            added = failed == 0 ? writer.add(row->fields, row->heights, row->options) : Result<void>();
        }
        if (!row || !added) {
            ++failed;
            const std::string& message = !row ? row.refusal().message : added.refusal().message;
            std::fprintf(err, "vantorel-cli: %s: row %zu (line %zu): %s\n", name.c_str(), rows, reader.line(),
                         message.c_str());
        }
    }
    // Stands before finish(), so the file is never completed once a row has failed.
    if (failed != 0) {
        std::fprintf(err, "vantorel-cli: %s: %zu of %zu rows could not be written; nothing was written\n", name.c_str(),
                     failed, rows);
        return 1;
    }
    // With a header and no rows the loop adds nothing, and finish() alone decides whether that is
    // an error.
    if (Result<void> finished = writer.finish(); !finished) {
        std::fprintf(err, "vantorel-cli: %s\n", finished.refusal().message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace vantorel::cli
