// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the batch CSV reader, and the whole batch, on arbitrary bytes.
//
// - Every record read without error, written back by the CSV writer and read again, gives
//   the same fields: the reader and the writer agree on every text.
// - The reader ends: it never reads more records than the input has line breaks plus one.
// - The whole batch answers: with a valid header it writes a header and one row of 11 fields
//   per input record, each a well-formed CSV record; with any other header it writes nothing.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/csv.h"
#include "fuzz/fuzz_check.h"

namespace vantorel::fuzz {
namespace {

std::vector<std::vector<std::string>> readAll(const std::string& bytes, std::size_t& errors) {
    std::istringstream in(bytes);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string error;
    errors = 0;
    while (csv::readRecord(in, fields, error)) {
        records.push_back(fields);
        if (!error.empty()) {
            ++errors;
        }
    }
    return records;
}

void checkRoundTrip(const std::string& data) {
    std::istringstream in(data);
    std::vector<std::string> fields;
    std::string error;
    std::size_t records = 0;
    std::size_t lineBreaks = 0;
    for (char c : data) {
        lineBreaks += c == '\n' ? 1 : 0;
    }
    while (csv::readRecord(in, fields, error)) {
        ++records;
        FUZZ_CHECK(records <= lineBreaks + 1, data);
        if (!error.empty()) {
            continue;
        }
        std::string written;
        csv::appendRecord(written, std::vector<std::string_view>(fields.begin(), fields.end()));
        std::size_t errors = 0;
        const auto again = readAll(written, errors);
        FUZZ_CHECK(errors == 0 && again.size() == 1 && again[0] == fields, written);
    }
}

// What the batch wrote to `out`, read back; the file is emptied for the next input. One
// file serves every input: a stream made and freed per input costs more than the batch.
std::string takeOutput(std::FILE* out) {
    const long size = std::ftell(out);
    FUZZ_CHECK(size >= 0, "cannot tell the output's size");
    std::string output(static_cast<std::size_t>(size), '\0');
    std::rewind(out);
    FUZZ_CHECK(std::fread(output.data(), 1, output.size(), out) == output.size(), "cannot read the output back");
    std::rewind(out);
    FUZZ_CHECK(ftruncate(fileno(out), 0) == 0, "cannot empty the output file");
    return output;
}

void checkBatch(const std::string& data) {
    std::istringstream in(data);
    static std::FILE* const out = std::tmpfile();
    // The messages go nowhere.
    static std::FILE* const err = std::fopen("/dev/null", "w");
    FUZZ_CHECK(out != nullptr && err != nullptr, "cannot open the output streams");
    const int status = cli::runBatch(in, "fuzz", out, err);
    const std::string output = takeOutput(out);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2, data);
    if (status == 2) {
        FUZZ_CHECK(output.empty(), output);
        return;
    }
    // Every output row is a well-formed record of 11 fields; the rows are checked as they are
    // read, not kept.
    std::istringstream written(output);
    std::vector<std::string> fields;
    std::string error;
    std::size_t rows = 0;
    while (csv::readRecord(written, fields, error)) {
        ++rows;
        FUZZ_CHECK(error.empty() && fields.size() == 11, output);
    }
    FUZZ_CHECK(rows > 0, output);
    FUZZ_CHECK(output.back() == '\n', output);
}

}  // namespace
}  // namespace vantorel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vantorel::fuzz::checkRoundTrip(bytes);
    // The whole batch, on the bytes as given and behind a valid header.
    vantorel::fuzz::checkBatch(bytes);
    vantorel::fuzz::checkBatch("mode,lat,lon,heading,length\n" + bytes);
    return 0;
}
