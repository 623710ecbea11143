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
    const std::string message = result.error ? result.error->message : std::string();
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

int solveBatch(const std::string& path) {
    if (path == "-") {
        return runBatch(std::cin, "standard input", stdout, stderr);
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw UsageError("cannot read the batch file \"" + path + "\": it is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot read the batch file \"" + path + "\": " + std::strerror(errno));
    }
    return runBatch(file, path, stdout, stderr);
}

}  // namespace

int runSolve(std::span<const std::string_view> args) {
    static constexpr OptionSpec kSpecs[] = {
        kLineOptions[0], kLineOptions[1], kLineOptions[2], kLineOptions[3], kLineOptions[4],
        {"json", false},  {"batch", true},  {"help", false},
    };
    const ParsedOptions options = parseOptions(args, kSpecs);
    if (options.has("help")) {
        std::fputs(kHelpText, stdout);
        return 0;
    }
    rejectPositional(options);
    if (const std::string* batch = options.value("batch")) {
        for (const OptionSpec& other : kSpecs) {
            if (other.name != "batch" && options.has(other.name)) {
                throw UsageError("--batch takes no other option (--" + std::string(other.name) +
                                 " was given); the rows of the file name the lines");
            }
        }
        return solveBatch(*batch);
    }
    return solveOne(options);
}

}  // namespace vantorel::cli
