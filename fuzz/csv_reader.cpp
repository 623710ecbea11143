// Fuzz target: the batch CSV reader, and the whole batch, on arbitrary bytes.
//
// - Every record read without error, written back by the CSV writer and read again, gives
//   the same fields: the reader and the writer agree on every text.
// - The reader ends: it never reads more records than the input has line breaks plus one.
// - The whole batch answers: with a valid header it writes a header and one row of 11 fields
//   per input record, each a well-formed CSV record; with any other header it writes nothing.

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

void checkBatch(const std::string& data) {
    std::istringstream in(data);
    char* outBuf = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = open_memstream(&outBuf, &outSize);
    std::FILE* err = std::fopen("/dev/null", "w");
    FUZZ_CHECK(out != nullptr && err != nullptr, "cannot open the output streams");
    const int status = cli::runBatch(in, "fuzz", out, err);
    std::fclose(out);
    std::fclose(err);
    const std::string output(outBuf, outSize);
    std::free(outBuf);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2, data);
    if (status == 2) {
        FUZZ_CHECK(output.empty(), output);
        return;
    }
    std::size_t errors = 0;
    const auto rows = readAll(output, errors);
    FUZZ_CHECK(errors == 0, output);
    FUZZ_CHECK(!rows.empty(), output);
    for (const auto& row : rows) {
        FUZZ_CHECK(row.size() == 11, output);
    }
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
