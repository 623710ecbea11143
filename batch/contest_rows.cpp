// SPDX-License-Identifier: GPL-3.0-or-later
// export --batch's rows, with the standard library alone: the command line writes them into a
// file or its standard output, the web page's module into a download.

#include "batch/contest_rows.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/csv.h"
#include "batch/line_output.h"
#include "core/joined.h"
#include "export/airspace_file.h"
#include "export/contest_file.h"
#include "export/formats.h"
#include "export/line_name.h"
#include "geodesy/constants.h"
#include "solver/line_shapes.h"
#include "solver/line_solution.h"

namespace vantorel::batch {

namespace {

// Turns the CSV of an export batch into one file holding all its lines. After the header is
// accepted and the caller's begin agrees, each record goes through readRow, which checks and
// solves it, and the result goes to the ContestFileWriter. The set of names lives in the loop:
// readRow only looks names up, and the loop adds those of accepted rows. Once a row fails, later
// ones are still checked and reported but no longer added, and the writer is finished only when
// none failed.
constexpr std::size_t kLineColumns = std::size(kExportColumnNames);
constexpr std::string_view kCorridorHeader = "name,mode,lat,lon,heading,length,base,tops,corridor";

// One row of the file: its line, or why it cannot be written.
struct RowLine {
    // The texts that calculateLine gave, not the CSV fields that readRow receives under the same
    // name.
    LineTexts fields;
    Heights heights;
    ExportOptions options;
};

// Checks run in column order and stop at the first fault, so a bad row gives one message.
Result<RowLine> readRow(const std::vector<std::string>& fields, bool corridorColumn, ExportFormat format,
                        const std::set<std::string>& names) {
    // The header decides the count, 8 or 9, so under a corridor header a row without a corridor
    // still needs the empty ninth field. Every index used below relies on this check.
    const std::size_t wanted = kLineColumns + (corridorColumn ? 1 : 0);
    if (Result<void> shape = checkRowShape(fields, wanted, corridorColumn ? kCorridorHeader : kExportHeader); !shape) {
        return std::move(shape).refusal();
    }
    RowLine row;
    Result<std::string> name = readLineNameAnswer(fields[0], holdsLatin1Only(format));
    if (!name) {
        return std::move(name).refusal();
    }
    // The name is compared as readLineNameAnswer returned it, not as the raw field.
    if (names.count(*name) != 0) {
        return refused(joined({"Name of the line: ", vantorel::quoted(*name),
                               " names an earlier row too; every line needs a name of its own."}));
    }
    row.options.name = std::move(name).value();
    const Result<SolveMode> mode = modeFromName(fields[1]);
    if (!mode) {
        return mode.refusal();
    }
    // A fresh state for each row, so that nothing carries over from the line before.
    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(LineInput{*mode, fields[2], fields[3], fields[4], fields[5]}, state);
    if (!line.ok()) {
        return line.refusal();
    }
    row.fields = line.texts;
    const Result<Heights> heights = readGivenHeights(fields[6], fields[7]);
    if (!heights) {
        return heights.refusal();
    }
    row.heights = *heights;
    // fields[8] exists only under a corridor header, so that is tested first. An empty field
    // leaves the width at its default and is accepted for every format.
    if (corridorColumn && !fields[8].empty()) {
        if (!takesCorridor(format)) {
            return refused(joined({answerLabel(Answer::CorridorWidth),
                                   ": a corridor is written as OpenAir only; leave the column empty."}),
                           Answer::CorridorWidth);
        }
        const Result<double> width = readCorridorWidth(fields[8]);
        if (!width) {
            return width.refusal();
        }
        row.options.corridorWidthFt = *width;
    }
    return row;
}

}  // namespace

int writeContestRows(std::istream& in, std::string_view source, ExportFormat format, const std::string& documentName,
                     const std::function<int()>& begin, const std::function<void(std::string_view)>& write,
                     std::FILE* err) {
    // fprintf needs a terminated string, which a string_view does not promise.
    const std::string name(source);
    BatchReader reader(in);
    const Result<std::size_t> header = reader.readHeader(kExportColumns);
    if (!header) {
        std::fprintf(err, "vantorel-cli: %s: %s\n", name.c_str(), header.refusal().message.c_str());
        return 2;
    }
    const bool corridorColumn = *header == kLineColumns + 1;
    // A wrong header has already returned 2 by now, so begin never runs for one.
    if (const int status = begin(); status != 0) {
        return status;
    }
    ContestFileWriter writer(format, documentName, write);

    std::set<std::string> names;
    std::size_t rows = 0;
    std::size_t failed = 0;
    std::vector<std::string> fields;
    for (Result<csv::Record> read = reader.next(fields); !csv::atEnd(read); read = reader.next(fields)) {
        ++rows;
        // A malformed record takes the same path as a refused row: it is counted and reported, and
        // the loop goes on.
        Result<RowLine> row = read ? readRow(fields, corridorColumn, format, names) : std::move(read).refusal();
        Result<void> added;
        if (row) {
            // Names are added even after a failure, so later duplicates are still found.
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
    if (failed != 0) {
        std::fprintf(err, "vantorel-cli: %s: %zu of %zu rows could not be written; nothing was written\n", name.c_str(),
                     failed, rows);
        return 1;
    }
    // Also reached when the input holds only a header.
    if (Result<void> finished = writer.finish(); !finished) {
        std::fprintf(err, "vantorel-cli: %s\n", finished.refusal().message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace vantorel::batch
