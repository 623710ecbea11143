// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/solve_batch.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_reader.h"
#include "batch/csv.h"
#include "batch/line_output.h"
#include "core/joined.h"
#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel::batch {

namespace {

constexpr std::size_t kBatchColumns = 5;  // mode, lat, lon, heading, length
constexpr std::size_t kFlushBytes = 1 << 16;

// Output through one growing buffer handed to stdio in large pieces.
class BufferedOut {
   public:
    // The buffer starts with room for a few rows and grows as output comes; a short batch
    // never allocates a whole flush's worth.
    explicit BufferedOut(std::FILE* file) : file_(file) { buffer_.reserve(kStartBytes); }
    std::string& buffer() { return buffer_; }
    void flushIfFull() {
        if (buffer_.size() >= kFlushBytes) {
            flush();
        }
    }
    void flush() {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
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
    static constexpr std::size_t kStartBytes = 1024;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

// The batch's header and what its messages say of it.
constexpr std::string_view kColumnNames[kBatchColumns] = {"mode", "lat", "lon", "heading", "length"};
constexpr BatchColumns kBatchColumnsRule{kColumnNames, "", "exactly mode,lat,lon,heading,length"};

// ---------------------------------------------------------------------------------------
// Rows in chunks: read in order, solved on any thread, written in order.

// One input record as read.
struct BatchRow {
    std::vector<std::string> fields;
    std::string error;     // what the reader found wrong with the record
    std::size_t line = 0;  // the input line the record began on
};

// Reads the next record into `row`, with what the reader found wrong with it; false at the
// end of the input.
bool readRow(BatchReader& reader, BatchRow& row) {
    Result<csv::Record> read = reader.next(row.fields);
    if (csv::atEnd(read)) {
        return false;
    }
    row.error.clear();
    if (!read) {
        row.error = std::move(read).refusal().message;
    }
    row.line = reader.line();
    return true;
}

constexpr std::size_t kChunkRows = 256;
constexpr std::size_t kChunkBytes = 1 << 16;

// Rows handed to one thread at a time: enough that handing them over costs little next to
// solving them, few enough that no thread waits long for the next.
struct Chunk {
    std::vector<BatchRow> rows;  // the first `used` hold this chunk's records; the rest are kept for reuse
    std::size_t used = 0;
    std::size_t firstRow = 0;    // the number of its first row, counting from 1
    std::size_t inputBytes = 0;  // the text of its records, for the memory bound
    std::string out;             // its output CSV rows
    std::string err;             // its messages for standard error, in row order
    std::size_t failed = 0;
    bool solved = false;

    // Empties the chunk for the rows from `first` on, keeping its memory.
    void restart(std::size_t first) {
        used = 0;
        firstRow = first;
        inputBytes = 0;
        out.clear();
        err.clear();
        failed = 0;
        solved = false;
    }
    // Counts a record just read as the chunk's next row.
    void count(const BatchRow& row) {
        for (const std::string& field : row.fields) {
            inputBytes += field.size() + 1;
        }
        ++used;
    }
    [[nodiscard]] bool full() const { return used == kChunkRows || inputBytes >= kChunkBytes; }
};

// The most record text read ahead of the output. The rows' outputs and messages are at most
// a few times their input, so memory stays within about 16 MB for any number of rows; a
// record of up to 1 MiB always gets through, alone if need be.
constexpr std::size_t kMaxBytesInFlight = 4 << 20;

// Solves one row, appends its output row to `out` and, when it fails, its message (under
// `source`, with its row number) to `err`. Returns true when it failed. `input` is only
// reused memory.
bool solveRow(BatchRow& row, std::size_t rowNumber, std::string_view source, LineInput& input, std::string& out,
              std::string& err) {
    std::vector<std::string>& fields = row.fields;
    std::string& error = row.error;
    if (error.empty()) {
        if (Result<void> shape = checkRowShape(fields, kBatchColumns, kBatchHeader); !shape) {
            error = std::move(shape).refusal().message;
        }
    }
    std::optional<SolveMode> mode;
    if (error.empty()) {
        Result<SolveMode> named = modeFromName(fields[0]);
        if (named) {
            mode = *named;
        } else {
            error = std::move(named).refusal().message;
        }
    }
    if (mode) {
        input.mode = *mode;
        // Swapped, not moved: the row's fields take the memory of the texts before them,
        // which the next record read into them reuses.
        input.lat.swap(fields[1]);
        input.lon.swap(fields[2]);
        input.heading.swap(fields[3]);
        input.length.swap(fields[4]);
        // A fresh state for every line, so that no row depends on another.
        LineState state;
        state.Pi = kPi;
        LineResult result = calculateLine(input, state);
        if (!result.ok()) {
            error = result.refusal().message;
        }
        appendCsvRow(out, result.texts, error);
    } else {
        appendCsvRow(out, error);
    }
    if (error.empty()) {
        return false;
    }
    // Room for the messages of several rows at once, not grown message by message.
    constexpr std::size_t kMessagesRoom = 1024;
    if (err.capacity() < kMessagesRoom) {
        err.reserve(kMessagesRoom);
    }
    err += "vantorel-cli: ";
    err += source;
    err += ": row ";
    err += std::to_string(rowNumber);
    err += " (line ";
    err += std::to_string(row.line);
    err += "): ";
    err += error;
    err += '\n';
    return true;
}

// Solves every row of the chunk, appending the output rows to `out` and the messages to the
// chunk's own.
void solveChunk(Chunk& chunk, std::string_view source, std::string& out) {
    LineInput input;
    for (std::size_t k = 0; k < chunk.used; ++k) {
        if (solveRow(chunk.rows[k], chunk.firstRow + k, source, input, out, chunk.err)) {
            ++chunk.failed;
        }
    }
}

// Reads the next records into `chunk`, reusing the rows (and their fields' memory) of the
// records it held before; none when the input is done.
void readChunk(BatchReader& reader, std::size_t firstRow, Chunk& chunk) {
    chunk.restart(firstRow);
    while (!chunk.full()) {
        if (chunk.used == chunk.rows.size()) {
            // Room for a row's fields at once, not grown field by field.
            chunk.rows.emplace_back().fields.reserve(kBatchColumns);
        }
        BatchRow& row = chunk.rows[chunk.used];
        if (!readRow(reader, row)) {
            break;
        }
        chunk.count(row);
    }
}

// Solves chunks on `jobs` threads while the calling thread reads the input ahead and
// writes the solved chunks in input order. Threads wait on condition variables, never spin.
class ChunkPipeline {
   public:
    ChunkPipeline(std::size_t jobs, std::string_view source) : source_(source) {
        workers_.reserve(jobs);
        for (std::size_t i = 0; i < jobs; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;
    ~ChunkPipeline() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        workReady_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    // True while there is room to read another chunk ahead.
    [[nodiscard]] bool hasRoom() {
        const std::lock_guard lock(mutex_);
        return inOrder_.empty() || (bytesInFlight_ < kMaxBytesInFlight && inOrder_.size() < 4 * workers_.size());
    }

    void add(std::unique_ptr<Chunk> chunk) {
        {
            const std::lock_guard lock(mutex_);
            bytesInFlight_ += chunk->inputBytes;
            pending_.push_back(chunk.get());
            inOrder_.push_back(std::move(chunk));
        }
        workReady_.notify_one();
    }

    [[nodiscard]] bool empty() {
        const std::lock_guard lock(mutex_);
        return inOrder_.empty();
    }

    // The oldest chunk once it is solved, waiting for it if need be.
    std::unique_ptr<Chunk> takeOldest() {
        std::unique_lock lock(mutex_);
        solved_.wait(lock, [this] { return inOrder_.front()->solved; });
        std::unique_ptr<Chunk> chunk = std::move(inOrder_.front());
        inOrder_.pop_front();
        bytesInFlight_ -= chunk->inputBytes;
        return chunk;
    }

    // A chunk to read the next records into: one already written, whose rows and output
    // keep their memory, or a new one.
    std::unique_ptr<Chunk> spare() {
        if (spare_.empty()) {
            return std::make_unique<Chunk>();
        }
        std::unique_ptr<Chunk> chunk = std::move(spare_.back());
        spare_.pop_back();
        return chunk;
    }

    // Takes back a chunk that has been written, for reuse; one that held an outsize record
    // is let go, so that no spare keeps its memory.
    void recycle(std::unique_ptr<Chunk> chunk) {
        if (chunk->inputBytes <= 2 * kChunkBytes) {
            spare_.push_back(std::move(chunk));
        }
    }

    // The oldest chunk when it is already solved, otherwise nothing.
    std::unique_ptr<Chunk> takeOldestIfSolved() {
        const std::lock_guard lock(mutex_);
        if (inOrder_.empty() || !inOrder_.front()->solved) {
            return nullptr;
        }
        std::unique_ptr<Chunk> chunk = std::move(inOrder_.front());
        inOrder_.pop_front();
        bytesInFlight_ -= chunk->inputBytes;
        return chunk;
    }

   private:
    void work() {
        for (;;) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return closing_ || !pending_.empty(); });
                if (pending_.empty()) {
                    return;
                }
                chunk = pending_.front();
                pending_.pop_front();
            }
            solveChunk(*chunk, source_, chunk->out);
            {
                const std::lock_guard lock(mutex_);
                chunk->solved = true;
            }
            solved_.notify_one();
        }
    }

    std::string_view source_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable solved_;
    std::deque<Chunk*> pending_;                  // read, not yet taken by a thread
    std::deque<std::unique_ptr<Chunk>> inOrder_;  // every chunk not yet written, in input order
    std::vector<std::unique_ptr<Chunk>> spare_;   // written chunks, for the reading thread only
    std::size_t bytesInFlight_ = 0;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

// What has been written so far.
struct Tally {
    std::size_t rows = 0;
    std::size_t failed = 0;
};

// Writes a chunk's messages and counts its failed rows.
void tallyChunk(const Chunk& chunk, std::FILE* err, Tally& tally) {
    if (!chunk.err.empty()) {
        std::fwrite(chunk.err.data(), 1, chunk.err.size(), err);
    }
    tally.failed += chunk.failed;
}

// Writes a chunk solved on a thread of its own: its output rows join the output, its
// messages go out, and the output is written when it is full. These are the same writes, at
// the same points, as one thread makes, so that standard output and standard error taken
// together (2>&1) also get the same bytes for any number of threads.
void writeChunk(const Chunk& chunk, BufferedOut& output, std::FILE* err, Tally& tally) {
    output.buffer() += chunk.out;
    tallyChunk(chunk, err, tally);
    output.flushIfFull();
}

}  // namespace

std::size_t defaultBatchJobs() {
#ifdef __linux__
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        if (const int count = CPU_COUNT(&cpus); count > 0) {
            return static_cast<std::size_t>(count);
        }
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

int runBatch(std::istream& in, std::string_view source, std::FILE* out, std::FILE* err, std::size_t jobs) {
    const std::string name(source);
    BatchReader reader(in);
    if (const Result<std::size_t> header = reader.readHeader(kBatchColumnsRule); !header) {
        std::fprintf(err, "vantorel-cli: %s: %s\n", name.c_str(), header.refusal().message.c_str());
        return 2;
    }

    BufferedOut output(out);
    output.buffer().append(csvHeader());
    Tally tally;
    if (jobs <= 1) {
        // One thread reads, solves and writes each row in turn, in one row's memory. The
        // messages and the output go out at the ends of the same chunks as on several
        // threads, so that both streams get the same bytes at the same points.
        BatchRow row;
        row.fields.reserve(kBatchColumns);
        LineInput input;
        Chunk chunk;  // only its messages and counts
        while (readRow(reader, row)) {
            chunk.count(row);
            ++tally.rows;
            if (solveRow(row, tally.rows, name, input, output.buffer(), chunk.err)) {
                ++chunk.failed;
            }
            if (chunk.full()) {
                tallyChunk(chunk, err, tally);
                output.flushIfFull();
                chunk.restart(tally.rows + 1);
            }
        }
        tallyChunk(chunk, err, tally);
        output.flushIfFull();
    } else {
        ChunkPipeline pipeline(jobs, name);
        bool inputDone = false;
        const auto write = [&](std::unique_ptr<Chunk> solved) {
            writeChunk(*solved, output, err, tally);
            pipeline.recycle(std::move(solved));
        };
        while (!inputDone || !pipeline.empty()) {
            while (std::unique_ptr<Chunk> solved = pipeline.takeOldestIfSolved()) {
                write(std::move(solved));
            }
            if (!inputDone && pipeline.hasRoom()) {
                std::unique_ptr<Chunk> chunk = pipeline.spare();
                readChunk(reader, tally.rows + 1, *chunk);
                if (chunk->used == 0) {
                    inputDone = true;
                } else {
                    tally.rows += chunk->used;
                    pipeline.add(std::move(chunk));
                }
            } else if (!pipeline.empty()) {
                write(pipeline.takeOldest());
            }
        }
    }

    int status = 0;
    if (tally.failed != 0) {
        std::fprintf(err, "vantorel-cli: %s: %zu of %zu rows could not be solved\n", name.c_str(), tally.failed,
                     tally.rows);
        status = 1;
    }
    if (!output.finish()) {
        std::fprintf(err, "vantorel-cli: writing the output failed: %s\n", std::strerror(errno));
        status = 1;
    }
    return status;
}

}  // namespace vantorel::batch
