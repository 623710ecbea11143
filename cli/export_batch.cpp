// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export --batch: a contest's lines, one CSV row each, into one file. Every row is
// read and solved as `export` reads and solves one line; the file is written as the rows come
// and put in place only when every row was written, so that a failing row leaves no file.

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/csv.h"
#include "batch/line_output.h"
#include "cli/commands.h"
#include "cli/export_values.h"
#include "cli/options.h"
#include "edge/file_output.h"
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

constexpr std::string_view kColumns[] = {"name", "mode", "lat", "lon", "heading", "length", "base", "tops"};
constexpr std::size_t kLineColumns = std::size(kColumns);
constexpr std::string_view kCorridorColumn = "corridor";
constexpr std::string_view kExportHeader = "name,mode,lat,lon,heading,length,base,tops";
constexpr std::string_view kCorridorHeader = "name,mode,lat,lon,heading,length,base,tops,corridor";

constexpr batch::BatchColumns kExportColumns{
    kColumns, kCorridorColumn,
    "name,mode,lat,lon,heading,length,base,tops, with a column corridor after them for "
    "OpenAir corridors"};

// One row of the file: its line, or why it cannot be written.
struct RowLine {
    AirspaceFields fields;
    Heights heights;
    ExportOptions options;
};

AirspaceFields fieldsOf(const LineTexts& t) {
    return AirspaceFields{t.CenterLat, t.CenterLon, t.Elat1,  t.Elon1,  t.Elat2,  t.Elon2,
                          t.Lwidth,    t.FTdir,     t.NSlat1, t.NSlon1, t.NSlat2, t.NSlon2};
}

Result<RowLine> readRow(const std::vector<std::string>& fields, bool corridorColumn, ExportFormat format,
                        const std::set<std::string>& names) {
    const std::size_t wanted = kLineColumns + (corridorColumn ? 1 : 0);
    if (Result<void> shape = batch::checkRowShape(fields, wanted, corridorColumn ? kCorridorHeader : kExportHeader);
        !shape) {
        return std::move(shape).refusal();
    }
    RowLine row;
    Result<std::string> name = lineNameOf(fields[0], holdsLatin1Only(format));
    if (!name) {
        return std::move(name).refusal();
    }
    if (names.count(*name) != 0) {
        return refused(joined({"Name of the line: ", vantorel::quoted(*name),
                               " names an earlier row too; every line needs a name of its own."}));
    }
    row.options.name = std::move(name).value();
    const Result<SolveMode> mode = batch::modeFromName(fields[1]);
    if (!mode) {
        return mode.refusal();
    }
    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(LineInput{*mode, fields[2], fields[3], fields[4], fields[5]}, state);
    if (!line.ok()) {
        return line.refusal();
    }
    row.fields = fieldsOf(line.texts);
    int whichFailed = 0;
    const Result<Heights> heights = readGivenHeights(fields[6], fields[7], whichFailed);
    if (!heights) {
        return heights.refusal();
    }
    row.heights = *heights;
    if (corridorColumn && !fields[8].empty()) {
        if (format != ExportFormat::OpenAir) {
            return refused("Corridor width: a corridor is written as OpenAir only; leave the column empty.");
        }
        const Result<double> width = corridorWidthOf(fields[8]);
        if (!width) {
            return width.refusal();
        }
        row.options.corridorWidthFt = *width;
    }
    return row;
}

// A KML document's name for the file: the batch file's name without its extension.
std::string documentNameOf(const std::string& path) {
    if (path == "-") {
        return std::string(kDefaultLineName);
    }
    const std::string stem = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    return stem.empty() ? std::string(kDefaultLineName) : stem;
}

int writeRows(const batch::BatchInput& input, ExportFormat format, const std::string& documentName,
              const std::string* output) {
    const std::string& name = input.source();
    batch::BatchReader reader(input.stream());
    const Result<std::size_t> header = reader.readHeader(kExportColumns);
    if (!header) {
        std::fprintf(stderr, "vantorel-cli: %s: %s\n", name.c_str(), header.refusal().message.c_str());
        return 2;
    }
    const bool corridorColumn = *header == kLineColumns + 1;

    // To a file: written as it comes into a temporary file put in place at the end. To
    // standard output: kept, and written when every row was.
    std::optional<WholeFile> file;
    std::string kept;
    Result<void> written;
    if (output != nullptr) {
        if (output->empty()) {
            return refuse(refused(std::string(kEmptyOutputMessage)));
        }
        file.emplace(QString::fromStdString(*output));
        written = file->open();
    }
    ContestFileWriter writer(format, documentName, [&](std::string_view bytes) {
        if (!written) {
            return;
        }
        if (file) {
            written = file->write(bytes);
        } else {
            kept += bytes;
        }
    });

    std::set<std::string> names;
    std::size_t rows = 0;
    std::size_t failed = 0;
    std::vector<std::string> fields;
    for (Result<csv::Record> read = reader.next(fields); !csv::atEnd(read); read = reader.next(fields)) {
        ++rows;
        Result<RowLine> row = read ? readRow(fields, corridorColumn, format, names) : std::move(read).refusal();
        Result<void> added;
        if (row) {
            names.insert(row->options.name);
            // Once a row has failed nothing more is written, but every row is read and checked.
            added = failed == 0 ? writer.add(row->fields, row->heights, row->options) : Result<void>();
        }
        if (!row || !added) {
            ++failed;
            const std::string& message = !row ? row.refusal().message : added.refusal().message;
            std::fprintf(stderr, "vantorel-cli: %s: row %zu (line %zu): %s\n", name.c_str(), rows, reader.line(),
                         message.c_str());
        }
    }
    if (failed != 0) {
        if (file) {
            file->cancel();
        }
        std::fprintf(stderr, "vantorel-cli: %s: %zu of %zu rows could not be written; nothing was written\n",
                     name.c_str(), failed, rows);
        return 1;
    }
    if (Result<void> finished = writer.finish(); !finished) {
        if (file) {
            file->cancel();
        }
        std::fprintf(stderr, "vantorel-cli: %s\n", finished.refusal().message.c_str());
        return 1;
    }
    if (file) {
        if (written) {
            written = file->commit();
        } else {
            file->cancel();
        }
        if (!written) {
            std::fprintf(stderr, "vantorel-cli: %s\n", written.refusal().message.c_str());
            return 1;
        }
        return 0;
    }
    if (std::fwrite(kept.data(), 1, kept.size(), stdout) != kept.size() || std::fflush(stdout) != 0) {
        return refuse(refused(joined({"Writing to standard output failed: ", std::strerror(errno), "."})));
    }
    return 0;
}

}  // namespace

int exportBatch(const std::string& path, ExportFormat format, const std::string* output) {
    if (const Result<void> refusal = ContestFileWriter::refusesFormat(format); !refusal) {
        throw UsageError("--batch: " + refusal.refusal().message);
    }
    const Result<batch::BatchInput> input = batch::BatchInput::open(path);
    if (!input) {
        throw UsageError(input.refusal().message);
    }
    return writeRows(*input, format, documentNameOf(path), output);
}

}  // namespace vantorel::cli
