/*
 * Solves a batch CSV in one pass on the calling thread, holding one record at a time. The first
 * record must match the header exactly, or the run ends with status 2 before any output is
 * buffered. Each later record passes through a chain of checks that share one error string:
 * reader, shape, mode, then calculation. The first to fail fills it and the later steps are
 * skipped. Whatever happens, the record yields one output row, and a failure adds a message on the
 * error stream.
 */
#include "cli/batch.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/line_output.h"
#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

constexpr std::size_t kBatchColumns = 5;  // mode, lat, lon, heading, length
constexpr std::size_t kFlushBytes = 1 << 16;

// Output through one growing buffer handed to stdio in large pieces.
class BufferedOut {
public:
    // Twice the flush size, because the size is tested only after a row is appended: at 65,535
    // bytes nothing is flushed and the next row still goes on top.
    explicit BufferedOut(std::FILE* file) : file_(file) { buffer_.reserve(2 * kFlushBytes); }
    std::string& buffer() { return buffer_; }
    void flushIfFull() {
        if (buffer_.size() >= kFlushBytes) {
            flush();
        }
    }
    void flush() {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            // The failure is remembered until finish() reports it; the buffer is cleared
            // regardless, so unwritten bytes are dropped, not retried.
            failed_ = true;
        }
        buffer_.clear();
    }
    // True when every byte reached the file.
    bool finish() {
        flush();
        return std::fflush(file_) == 0 && !failed_ && std::ferror(file_) == 0;
    }

private:
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

void skipByteOrderMark(std::istream& in) {
    std::streambuf* sb = in.rdbuf();
    // sgetc gives the byte as a non-negative int, so comparing it with 0xEF works even where char
    // is signed.
    if (sb == nullptr || sb->sgetc() != 0xEF) {
        return;
    }
    sb->sbumpc();
    // Only a whole mark is skipped; anything else after 0xEF is put back as it was.
    if (sb->sgetc() == 0xBB) {
        sb->sbumpc();
        if (sb->sgetc() == 0xBF) {
            sb->sbumpc();
            return;
        }
        sb->sungetc();
    }
    sb->sungetc();
}

// What is wrong with a record's shape, or "" when it has the five fields.
std::string shapeError(const std::vector<std::string>& fields) {
    // A record of one empty field is reported as an empty row, which tells the user more than a
    // count of 1 would.
    if (fields.size() == 1 && fields.front().empty()) {
        return "the row is empty; a row needs 5 fields: " + std::string(kBatchHeader);
    }
    if (fields.size() != kBatchColumns) {
        return "the row has " + std::to_string(fields.size()) + " fields; a row needs 5: " + std::string(kBatchHeader);
    }
    return {};
}

// Why the first record is not the header, or "" when it is.
std::string headerError(bool any, const std::vector<std::string>& fields, const std::string& error) {
    static constexpr std::string_view kNames[kBatchColumns] = {"mode", "lat", "lon", "heading", "length"};
    if (!any) {
        return "the input is empty";
    }
    if (!error.empty()) {
        return error;
    }
    // The count is checked before the names, so the loop below can index all five fields.
    if (fields.size() != kBatchColumns) {
        return "it has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields");
    }
    for (std::size_t i = 0; i < kBatchColumns; ++i) {
        if (fields[i] != kNames[i]) {
            constexpr std::size_t kShown = 40;
            // The message quotes at most 40 bytes of a wrong name: one of 41 bytes is cut to 40
            // and gets "...".
            const std::string shown = fields[i].size() > kShown ? fields[i].substr(0, kShown) + "..." : fields[i];
            return "field " + std::to_string(i + 1) + " is \"" + shown + "\", not " + std::string(kNames[i]);
        }
    }
    return {};
}

}  // namespace

int runBatch(std::istream& in, std::string_view source, std::FILE* out, std::FILE* err) {
    const std::string name(source);
    skipByteOrderMark(in);
    csv::Reader reader(in);
    std::vector<std::string> fields;
    std::string error;

    const bool any = reader.next(fields, error);
    if (const std::string fault = headerError(any, fields, error); !fault.empty()) {
        std::fprintf(err, "vantorel-cli: %s: the first row must be exactly %s; %s\n", name.c_str(),
                     std::string(kBatchHeader).c_str(), fault.c_str());
        return 2;
    }

    BufferedOut output(out);
    output.buffer() = csvHeader();
    std::size_t rows = 0;
    std::size_t failed = 0;
    LineInput input;
    // A record the reader faults still enters the loop, with error set, so it is counted and gets
    // its output row.
    while (reader.next(fields, error)) {
        ++rows;
        // Made anew for each record, so a row that fails before the calculation has empty columns,
        // not those of the row before.
        LineTexts texts;
        if (error.empty()) {
            error = shapeError(fields);
        }
        if (error.empty()) {
            if (const std::optional<SolveMode> mode = modeFromName(fields[0])) {
                input.mode = *mode;
                input.lat = std::move(fields[1]);
                input.lon = std::move(fields[2]);
                input.heading = std::move(fields[3]);
                input.length = std::move(fields[4]);
                // A fresh state for every line, so that no row depends on another.
                LineState state;
                state.Pi = kPi;
                LineResult result = calculateLine(input, state);
                // Taken before the error is looked at, so a failed calculation still passes on the
                // texts it returned.
                texts = std::move(result.texts);
                if (result.error) {
                    error = std::move(result.error->message);
                }
            } else {
                error = "Mode: \"" + fields[0] + "\" is not a mode; write endpoint or center";
            }
        }
        appendCsvRow(output.buffer(), texts, error);
        if (!error.empty()) {
            ++failed;
            std::fprintf(err, "vantorel-cli: %s: row %zu (line %zu): %s\n", name.c_str(), rows, reader.line(),
                         error.c_str());
        }
        output.flushIfFull();
    }

    int status = 0;
    if (failed != 0) {
        std::fprintf(err, "vantorel-cli: %s: %zu of %zu rows could not be solved\n", name.c_str(), failed, rows);
        status = 1;
    }
    if (!output.finish()) {
        std::fprintf(err, "vantorel-cli: writing the output failed: %s\n", std::strerror(errno));
        status = 1;
    }
    return status;
}

}  // namespace vantorel::cli
