// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/line_output.h"
#include "cli/options.h"
#include "geodesy/constants.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

namespace {

bool writeAll(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int solveOne(const ParsedOptions& options) {
    const LineInput input = lineInputFrom(options);
    LineState state;
    state.Pi = kPi;
    const LineResult result = calculateLine(input, state);
    const std::string message = result.ok() ? std::string() : result.refusal().message;
    // On an error the known texts are still printed, with the message in the error field.
    const std::string text =
        options.has("json") ? jsonText(input.mode, result.texts, message) : plainText(result.texts, message);
    int status = result.ok() ? 0 : 1;
    if (!result.ok()) {
        std::fprintf(stderr, "vantorel-cli: %s\n", message.c_str());
    }
    if (!writeAll(text)) {
        std::fprintf(stderr, "vantorel-cli: writing the output failed: %s\n", std::strerror(errno));
        status = 1;
    }
    return status;
}

// --jobs N: a whole number of threads from 1 to kMaxJobs; the cores this process may use
// when not given.
constexpr std::size_t kMaxJobs = 1024;

std::size_t jobsOf(const ParsedOptions& options) {
    const std::string* text = options.value("jobs");
    if (text == nullptr) {
        return defaultBatchJobs();
    }
    std::size_t jobs = 0;
    bool ok = !text->empty() && text->size() <= 4;
    for (const char c : *text) {
        ok = ok && c >= '0' && c <= '9';
        jobs = jobs * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!ok || jobs < 1 || jobs > kMaxJobs) {
        throw UsageError("--jobs is a whole number of threads from 1 to " + std::to_string(kMaxJobs) + ", not \"" +
                         *text + "\"");
    }
    return jobs;
}

int solveBatch(const std::string& path, std::size_t jobs) {
    if (path == "-") {
        return runBatch(std::cin, "standard input", stdout, stderr, jobs);
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw UsageError("cannot read the batch file \"" + path + "\": it is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot read the batch file \"" + path + "\": " + std::strerror(errno));
    }
    return runBatch(file, path, stdout, stderr, jobs);
}

}  // namespace

int runSolve(std::span<const std::string_view> args) {
    static constexpr OptionSpec kSpecs[] = {
        kLineOptions[0], kLineOptions[1], kLineOptions[2], kLineOptions[3], kLineOptions[4],
        {"json", false}, {"batch", true}, {"jobs", true},  {"help", false},
    };
    const ParsedOptions options = parseOptions(args, kSpecs);
    if (options.has("help")) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    rejectPositional(options);
    if (const std::string* batch = options.value("batch")) {
        for (const OptionSpec& other : kSpecs) {
            if (other.name != "batch" && other.name != "jobs" && options.has(other.name)) {
                throw UsageError("--batch takes no other option but --jobs (--" + std::string(other.name) +
                                 " was given); the rows of the file name the lines");
            }
        }
        return solveBatch(*batch, jobsOf(options));
    }
    if (options.has("jobs")) {
        throw UsageError("--jobs is for --batch only");
    }
    return solveOne(options);
}

}  // namespace vantorel::cli
