// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/batch_reader.h"
#include "batch/line_output.h"
#include "batch/solve_batch.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/joined.h"
#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

// The flush belongs to the test: output may sit in the buffer after fwrite, and a full disk would
// then show only at exit, too late to change the status.
bool writeAll(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// There are two ways to fail. A refusal from lineInputFrom prints nothing on standard output,
// whereas one from calculateLine still prints the texts it has. Both give status 1.
int solveOne(const ParsedOptions& options) {
    const Result<LineInput> given = lineInputFrom(options);
    if (!given) {
        return refuse(given.refusal());
    }
    const LineInput& input = *given;
    LineState state;
    state.Pi = kPi;
    const LineResult result = calculateLine(input, state);
    // The message stays empty on success; otherwise the same words go into the printed error field
    // and to standard error.
    const std::string message = result.ok() ? std::string() : result.refusal().message;
    // On an error the known texts are still printed, with the message in the error field.
    const std::string text = options.has("json") ? batch::jsonText(input.mode, result.texts, message)
                                                 : batch::plainText(result.texts, message);
    int status = result.ok() ? 0 : 1;
    if (!result.ok()) {
        std::fprintf(stderr, "vantorel-cli: %s\n", message.c_str());
    }
    // A failed write turns even a solved line into status 1. errno is read while the arguments are
    // built, before fprintf itself can change it.
    if (!writeAll(text)) {
        std::fprintf(stderr, "vantorel-cli: writing the output failed: %s\n", std::strerror(errno));
        status = 1;
    }
    return status;
}

// A file that cannot be opened is rethrown as a UsageError, so it ends with status 2 instead of
// the 1 that refuse() gives. The input stays in this frame because runBatch reads from its stream;
// what runBatch returns becomes the exit status.
int solveBatch(const std::string& path, std::size_t jobs) {
    const Result<batch::BatchInput> input = batch::BatchInput::open(path);
    if (!input) {
        throw UsageError(input.refusal().message);
    }
    return batch::runBatch(input->stream(), input->source(), stdout, stderr, jobs);
}

// The line options are copied one by one, so a new entry in kLineOptions is not accepted here
// until it is added. runSolve also walks this table to find what clashes with --batch, so a new
// option is refused beside it unless exempted there. The "1 to 1024" in the text of --jobs is
// written by hand and has to follow kMaxJobs.
constexpr OptionSpec kSpecs[] = {
    kLineOptions[0],
    kLineOptions[1],
    kLineOptions[2],
    kLineOptions[3],
    kLineOptions[4],
    {"json", false, {}, "print one JSON object instead of lines"},
    {"batch", true, "FILE", "solve every row of a CSV file (FILE - reads standard input)"},
    {"jobs", true, "N",
     "with --batch: solve the rows on N threads, 1 to 1024 (default: the\ncores this process may use); the output is "
     "the same for every N"},
    {"help", false},
};

// The order of the checks decides which message is seen. Parsing comes first, so an unknown option
// fails even beside --help; after that --help wins over stray words and missing options.
int runSolve(std::span<const std::string_view> args) {
    const ParsedOptions options = parseOptions(args, kSpecs);
    if (options.has("help")) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    rejectPositional(options);
    // The test is for presence, not content: "--batch=" also takes this branch, with an empty
    // path.
    if (const std::string* batch = options.value("batch")) {
        for (const OptionSpec& other : kSpecs) {
            // The search follows the table, not the order typed: with "--batch f --json --lat 1"
            // the message names --lat. --help cannot turn up here, as it has already returned.
            if (other.name != "batch" && other.name != "jobs" && options.has(other.name)) {
                throw UsageError("--batch takes no other option but --jobs (--" + std::string(other.name) +
                                 " was given); the rows of the file name the lines");
            }
        }
        const Result<std::size_t> jobs = readJobs(options);
        if (!jobs) {
            return refuse(jobs.refusal());
        }
        return solveBatch(*batch, *jobs);
    }
    // Without --batch the number is not even read, so "--jobs 0" alone is a usage error with
    // status 2, while beside --batch it is a refused value with status 1.
    if (options.has("jobs")) {
        throw UsageError("--jobs is for --batch only");
    }
    return solveOne(options);
}

}  // namespace

// The values are matched to the members of Command by position, so their order must stay name,
// run, usage, before, options, after. helpText() joins the texts with nothing between them, so
// each must bring its own line ends, including the blank line that closes the last one.
const Command kSolveCommand{
    "solve",
    runSolve,
    "  vantorel-cli solve [--mode endpoint|center] --lat TEXT --lon TEXT --heading TEXT --length TEXT [--json]\n"
    "  vantorel-cli solve --batch FILE [--jobs N]\n",
    "solve options:\n",
    kSpecs,
    "\n"
    "Every option takes its value as --opt VALUE or --opt=VALUE; write the second form for a value\n"
    "that is empty or starts with \"-\" (--lat=-42). Texts reach the calculator exactly as given,\n"
    "blanks included, and are read as the window reads its fields: as meant (also 4207.173N,\n"
    "42d07m10.4sN, 42-07.173N, 42:07.173 north, 1 km), or refused with a message (a magnetic\n"
    "heading, digit grouping such as 3,300, yards, a position off the earth or with contradicting\n"
    "letters). The given point's columns print the plain text it was read as (42 07 10.4 N\n"
    "prints 42:07.173N).\n"
    "\n"
    "Output: one line \"name: text\" per field, in this order:\n"
    "  endpoint1_lat endpoint1_lon center_lat center_lon endpoint2_lat endpoint2_lon\n"
    "  nearest1_lat nearest1_lon nearest2_lat nearest2_lon error\n"
    "nearest1/nearest2 are the whole-second positions nearest each endpoint inside the line.\n"
    "--json prints one object with these keys and \"mode\", every value a string; \"error\" is \"\"\n"
    "on success. When the line cannot be solved, the known texts are still printed, the error\n"
    "field holds the message, the message also goes to standard error, and the exit status is 1.\n"
    "\n"
    "Batch: the file is CSV (RFC 4180: a field in double quotes may hold commas, line breaks and\n"
    "doubled quotes; LF or CR LF line ends; a UTF-8 byte order mark is skipped). Its first row is\n"
    "the header, in any letter case:\n"
    "  mode,lat,lon,heading,length\n"
    "and each further row names one line; mode is endpoint or center (or centre; anything else, an empty\n"
    "line or a row without exactly 5 fields is that row's error). Standard output gets a CSV with\n"
    "the header\n"
    "  endpoint1_lat,endpoint1_lon,center_lat,center_lon,endpoint2_lat,endpoint2_lon,nearest1_lat,\n"
    "  nearest1_lon,nearest2_lat,nearest2_lon,error\n"
    "(one line), then one row per input row in order, LF line ends. A row that cannot be solved\n"
    "keeps the texts that are known and says why in error, and the batch goes on; each such\n"
    "message also goes to standard error with its row and line number.\n"
    "\n",
};

}  // namespace vantorel::cli
