// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vantorel::csv {

// CSV as RFC 4180 describes it, standard library only.
//
// Reading: a field that begins with a quote runs to the next lone quote; inside it a doubled
// quote is one quote, and commas, CR and LF are text. A record ends at LF, at CR LF or at the
// end of the input (a final line may have no line break). A quote inside an unquoted field is
// kept as text, and so is a CR that is not followed by LF. An empty line is a record with one
// empty field. Memory is bounded: a record longer than kMaxRecordBytes is read to its end but
// kept no further, and reported as an error.

// The most text one record may hold (all fields together), in bytes.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;

// What reading gave: a record, or the end of the input (no further record).
enum class Record { Read, End };

// True when `read` is the end of the input, not a record, well-formed or not.
[[nodiscard]] inline bool atEnd(const Result<Record>& read) { return read.ok() && *read == Record::End; }

// Reads one record from `in` into `fields` (cleared first). Gives Record::End when the input
// held no further record, Record::Read for a well-formed record, or the refusal that tells what is wrong
// with the record ("Field 2: the quoted text is not closed before the end of the input."):
// the reader has then skipped to the end of the line where the fault is, and the next call
// reads on from there. `lineBreaks`, when given, is increased by the number of line breaks
// consumed, quoted ones included.
Result<Record> readRecord(std::istream& in, std::vector<std::string>& fields, std::size_t* lineBreaks = nullptr);

// Reads records one by one and knows the line each begins on (1 for the first).
class Reader {
   public:
    explicit Reader(std::istream& in) : in_(in) {}

    // As readRecord; line() then tells where the record just read began.
    Result<Record> next(std::vector<std::string>& fields);
    [[nodiscard]] std::size_t line() const { return recordLine_; }

   private:
    std::istream& in_;
    std::size_t lineBreaks_ = 0;
    std::size_t recordLine_ = 0;
};

// Appends `field` to `out`, in quotes (inner quotes doubled) when it holds a comma, a quote,
// CR or LF, and as it is otherwise.
void appendField(std::string& out, std::string_view field);

// Appends the fields joined by commas and ended by LF.
void appendRecord(std::string& out, const std::vector<std::string_view>& fields);

}  // namespace vantorel::csv
