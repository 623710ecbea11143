// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv.h"
#include "core/result.h"

namespace vantorel::batch {

// The front of every batch (solve --batch, export --batch, the page's batch): where its bytes
// come from, the byte order mark, the header and the shape of a row, read in one way for all.

// The columns that a batch's first row names, in order and in any letter case, as
// spreadsheets write them ("Mode,Lat,Lon,..."); `optionalColumn`, when not empty, may follow
// them as one more.
struct BatchColumns {
    std::span<const std::string_view> columns;
    std::string_view optionalColumn;
    // The header as a message states it: "exactly mode,lat,lon,heading,length".
    std::string_view rule;
};

// The records of a batch's CSV from `in`. A UTF-8 byte order mark before the first record is
// skipped when it is whole; any other bytes, the first bytes of a broken mark among them, are
// read as they are, from a file and from a pipe alike (nothing is put back into `in` or
// sought in it).
class BatchReader {
   public:
    explicit BatchReader(std::istream& in);
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;
    ~BatchReader();

    // Reads the first record as the header of `columns`. Gives the number of fields every row
    // then has (one more when the header names the optional column), or why the record is no
    // such header: "the first row must be RULE; FAULT".
    Result<std::size_t> readHeader(const BatchColumns& columns);

    // The next record, as csv::Reader::next reads it.
    Result<csv::Record> next(std::vector<std::string>& fields) { return reader_.next(fields); }
    // The line the record just read began on (1 for the first).
    [[nodiscard]] std::size_t line() const { return reader_.line(); }

   private:
    class Prefixed;
    std::unique_ptr<Prefixed> prefixed_;  // the bytes of a broken mark, then the rest of the input
    std::unique_ptr<std::istream> prefixedStream_;
    csv::Reader reader_;
};

// Whether a record has the shape of a row of `fields` fields, whose header is `header`
// ("mode,lat,lon,heading,length"): refused for an empty line and for any other number of
// fields, with what a row needs.
Result<void> checkRowShape(const std::vector<std::string>& fields, std::size_t count, std::string_view header);

// The input of a batch: the file at a path, or standard input for "-".
class BatchInput {
   public:
    // The input that `path` names, or why it cannot be read (a folder, a missing or
    // unreadable file): "cannot read the batch file "PATH": WHY".
    static Result<BatchInput> open(const std::string& path);

    [[nodiscard]] std::istream& stream() const { return *stream_; }
    // The input's name in messages: the path, or "standard input".
    [[nodiscard]] const std::string& source() const { return source_; }

   private:
    BatchInput() = default;
    std::unique_ptr<std::ifstream> file_;
    std::istream* stream_ = nullptr;
    std::string source_;
};

}  // namespace vantorel::batch
