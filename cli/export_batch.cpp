// SPDX-License-Identifier: GPL-3.0-or-later
// vantorel-cli export --batch: a contest's lines, one CSV row each, into one file. Every row is
// read and solved as `export` reads and solves one line; the file is written as the rows come
// and put in place only when every row was written, so that a failing row leaves no file.

#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/line_output.h"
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
    if (!error.empty()) {
        return refused(error);
    }
    if (fields.size() != kLineColumns && fields.size() != kLineColumns + 1) {
        return refused(joined({"it has ", std::to_string(fields.size()), fields.size() == 1 ? " field" : " fields"}));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view wanted = i < kLineColumns ? kColumns[i] : kCorridorColumn;
        if (!sameName(fields[i], wanted)) {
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
    if (!error.empty()) {
        return refused(error);
    }
    const std::size_t wanted = kLineColumns + (corridorColumn ? 1 : 0);
    if (fields.size() == 1 && fields.front().empty()) {
        return refused(joined({"the row is empty; a row needs ", std::to_string(wanted), " fields"}));
    }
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
    if (names.count(*name) != 0) {
        return refused(joined(
            {"Name: ", vantorel::quoted(*name), " names an earlier row too; every line needs a name of its own"}));
    }
    row.options.name = std::move(name).value();
    const std::optional<SolveMode> mode = solveModeNamed(fields[1]);
    if (!mode) {
        return refused(joined({"Mode: ", vantorel::quoted(fields[1]), " is not a mode; write endpoint or center"}));
    }
    LineState state;
    state.Pi = kPi;
    const LineResult line = calculateLine(LineInput{*mode, fields[2], fields[3], fields[4], fields[5]}, state);
    if (!line.ok()) {
        return line.refusal();
    }
    row.fields = line.texts;
    const Result<Heights> heights = readGivenHeights(fields[6], fields[7]);
    if (!heights) {
        return refused((heights.refusal().answer == Answer::MinimumHeight ? "Base: " : "Tops: ") +
                       heights.refusal().message);
    }
    row.heights = *heights;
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

// A KML document's name for the file: the batch file's name without its extension.
std::string documentNameOf(const std::string& path) {
    if (path == "-") {
        return std::string(kDefaultLineName);
    }
    const std::string stem = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    return stem.empty() ? std::string(kDefaultLineName) : stem;
}

int writeRows(std::istream& in, std::string_view source, ExportFormat format, const std::string& documentName,
              const std::string* output) {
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
        std::fprintf(stderr,
                     "vantorel-cli: %s: the first row must be %.*s, with a column corridor after them for "
                     "OpenAir corridors; %s\n",
                     name.c_str(), static_cast<int>(kExportHeader.size()), kExportHeader.data(),
                     header.refusal().message.c_str());
        return 2;
    }
    const bool corridorColumn = *header;

    // To a file: written as it comes into a temporary file put in place at the end. To
    // standard output: kept, and written when every row was.
    std::optional<WholeFile> file;
    std::string kept;
    Result<void> written;
    if (output != nullptr) {
        if (output->empty()) {
            std::fprintf(stderr,
                         "vantorel-cli: --output is empty; give a file path, or leave --output out for "
                         "standard output\n");
            return 1;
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
    while (reader.next(fields, error)) {
        ++rows;
        Result<RowLine> row = readRow(fields, error, corridorColumn, format, names);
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
        std::fprintf(stderr, "vantorel-cli: writing to standard output failed: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int exportBatch(const std::string& path, ExportFormat format, const std::string* output) {
    if (const Result<void> refusal = ContestFileWriter::refusesFormat(format); !refusal) {
        throw UsageError("--batch: " + refusal.refusal().message);
    }
    if (path == "-") {
        return writeRows(std::cin, "standard input", format, documentNameOf(path), output);
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw UsageError("cannot read the batch file \"" + path + "\": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw UsageError("cannot read the batch file \"" + path + "\": " + std::strerror(errno));
    }
    return writeRows(in, path, format, documentNameOf(path), output);
}

}  // namespace vantorel::cli
