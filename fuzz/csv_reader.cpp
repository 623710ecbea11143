// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the batch CSV reader, and the whole batch, on arbitrary bytes.
//
// - The records read without error, written back by the CSV writer and read again, give the
//   same records: the reader and the writer agree on every text.
// - The reader ends: it never reads more records than the input has line breaks plus one.
// - The bytes handed over a few at a time give the same records, messages and line counts
//   as the bytes held at once.
// - The whole batch answers: with a valid header it writes a header and one row of 11 fields
//   per input record, each a well-formed CSV record; with any other header it writes nothing.
//   Bytes without a valid header are also given to it behind one.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv.h"
#include "batch/solve_batch.h"
#include "fuzz/fuzz_check.h"
#include "tests/batch/trickle_buf.h"

namespace vantorel::fuzz {
namespace {

// An input stream over bytes that stay where they are: no copy per input, as an
// istringstream would make. It hands them out all at once, or `step` at a time as a pipe may.
// Made once and pointed at new bytes for each use, since making a stream (its locale, its
// state) costs more than reading a short input.
class BytesStream {
   public:
    // The stream over `bytes`, from their start and with no error state.
    std::istream& over(std::string_view bytes, std::size_t step = 0) {
        buf_.view(bytes, step == 0 ? bytes.size() : step);
        in_.clear();
        return in_;
    }

   private:
    testing::TrickleBuf buf_;
    std::istream in_{&buf_};
};

// Returns the number of records read.
std::size_t checkRoundTrip(std::string_view data) {
    static BytesStream stream;
    std::istream& in = stream.over(data);
    // The same bytes handed over 1 to 64 at a time give the same records.
    static BytesStream trickleStream;
    std::istream& trickled = trickleStream.over(data, 1 + data.size() % 64);
    // Kept from input to input, so that their memory is reused; the field lists are emptied
    // at the end of each input (see the end).
    static std::vector<std::string> fields;
    static std::vector<std::string> trickledFields;
    static std::vector<std::string> againFields;
    static std::vector<std::string_view> views;
    static std::string written;  // one record read without error, written back
    static BytesStream writtenStream;
    std::size_t inBreaks = 0;
    std::size_t trickledBreaks = 0;
    std::size_t records = 0;
    std::size_t lineBreaks = 0;
    for (const char* p = data.data(); !data.empty();) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(data.data() + data.size() - p)));
        if (p == nullptr) {
            break;
        }
        ++lineBreaks;
        ++p;
    }
    for (Result<csv::Record> read = csv::readRecord(in, fields, &inBreaks); !csv::atEnd(read);
         read = csv::readRecord(in, fields, &inBreaks)) {
        ++records;
        FUZZ_CHECK(records <= lineBreaks + 1, data);
        const Result<csv::Record> trickledRead = csv::readRecord(trickled, trickledFields, &trickledBreaks);
        FUZZ_CHECK(!csv::atEnd(trickledRead), data);
        FUZZ_CHECK(trickledRead.ok() == read.ok() && trickledBreaks == inBreaks, data);
        FUZZ_CHECK(read.ok() || trickledRead.refusal().message == read.refusal().message, data);
        FUZZ_CHECK(read.ok() ? trickledFields == fields : trickledFields.front() == fields.front(), data);
        if (!read.ok()) {
            continue;
        }
        // Written back and read again, the record gives the same fields, and its text ends
        // where the written record ends. The reader keeps nothing from one record to the
        // next, so records written one after another read back the same way.
        views.assign(fields.begin(), fields.end());
        written.clear();
        csv::appendRecord(written, views);
        std::istream& again = writtenStream.over(written);
        const Result<csv::Record> readAgain = csv::readRecord(again, againFields);
        FUZZ_CHECK(readAgain.ok() && *readAgain == csv::Record::Read && againFields == fields, written);
        FUZZ_CHECK(again.rdbuf()->sgetc() == std::char_traits<char>::eof(), written);
    }
    FUZZ_CHECK(csv::atEnd(csv::readRecord(trickled, trickledFields)), data);
    // Each input ends with the same memory kept as it began with, so that libFuzzer sees as
    // many frees as allocations and does not run the input again to look for a leak: the
    // reader empties the field lists at the end of the input, and this one is emptied here.
    againFields.clear();
    return records;
}

// The batch writes into one memory stream kept for every input; it is rewound for the next.
// A file, or a stream made and freed per input, costs more than the batch itself.
struct MemoryStream {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
};

// What the batch wrote since the stream was last rewound; the stream is rewound for the next
// input. The text stays valid until the stream is written again.
std::string_view takeOutput(MemoryStream& out) {
    FUZZ_CHECK(std::fflush(out.file) == 0, "cannot flush the output");
    const long written = std::ftell(out.file);
    FUZZ_CHECK(written >= 0 && static_cast<std::size_t>(written) <= out.size, "cannot tell the output's size");
    std::rewind(out.file);
    return {out.data, static_cast<std::size_t>(written)};
}

// Runs the whole batch on `data`, which holds `records` records, checks what it wrote and
// returns its exit status.
int checkBatch(std::string_view data, std::size_t records) {
    static BytesStream stream;
    std::istream& in = stream.over(data);
    static MemoryStream out;
    static MemoryStream err;  // the messages, dropped
    FUZZ_CHECK(out.file != nullptr && err.file != nullptr, "cannot open the output streams");
    const int status = batch::runBatch(in, "fuzz", out.file, err.file);
    const std::string_view output = takeOutput(out);
    takeOutput(err);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2, data);
    if (status == 2) {
        FUZZ_CHECK(output.empty(), output);
        return status;
    }
    // Every output row is a well-formed record of 11 fields, and there is one for each record
    // read (the header's row for the input's header); the rows are checked as they are read,
    // not kept.
    static BytesStream writtenStream;
    std::istream& written = writtenStream.over(output);
    static std::vector<std::string> fields;
    std::size_t rows = 0;
    for (Result<csv::Record> read = csv::readRecord(written, fields); !csv::atEnd(read);
         read = csv::readRecord(written, fields)) {
        ++rows;
        FUZZ_CHECK(read.ok() && fields.size() == 11, output);
    }
    FUZZ_CHECK(rows == records, output);
    FUZZ_CHECK(output.back() == '\n', output);
    return status;
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t records = vantorel::fuzz::checkRoundTrip(bytes);
    // The whole batch, on the bytes as given, and behind a valid header when the bytes do not
    // begin with one: when they do, the batch has already read every record of them. A
    // byte-order mark the batch skips holds no comma, quote or line break, so it changes no
    // record count.
    if (vantorel::fuzz::checkBatch(bytes, records) == 2) {
        static std::string withHeader;
        withHeader.assign("mode,lat,lon,heading,length\n").append(bytes);
        vantorel::fuzz::checkBatch(withHeader, records + 1);
    }
    return 0;
}
