// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "solver/line_solution.h"

namespace vantorel::cli {

// The command line is wrong; the message says how. Ends the program with exit status 2.
class UsageError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takesValue;
};

// The options of one subcommand as given, texts exactly as they were typed.
struct ParsedOptions {
    std::map<std::string, std::string, std::less<>> values;  // option name to value; a flag maps to ""
    std::vector<std::string_view> positional;

    [[nodiscard]] bool has(std::string_view name) const { return values.find(name) != values.end(); }
    // The value of an option, or nullptr when it was not given.
    [[nodiscard]] const std::string* value(std::string_view name) const;
};

// Reads `args` (the words after the subcommand) against `specs`. An option is "--name", and
// one that takes a value is "--name VALUE" or "--name=VALUE"; only the second form carries a
// value that is empty or starts with "--". A word that is "-" or does not start with "-" is
// positional. Throws UsageError for an unknown option, a missing value, a value given to a
// flag and an option given twice.
ParsedOptions parseOptions(std::span<const std::string_view> args, std::span<const OptionSpec> specs);

// The options that name one line: --mode, --lat, --lon, --heading, --length.
inline constexpr OptionSpec kLineOptions[] = {
    {"mode", true}, {"lat", true}, {"lon", true}, {"heading", true}, {"length", true},
};

// The line that the line options name. --mode is "endpoint" (the default) or "center"; the
// other four are required. The texts are copied unchanged. Throws UsageError.
LineInput lineInputFrom(const ParsedOptions& options);

// Throws UsageError when any positional word was given.
void rejectPositional(const ParsedOptions& options);

}  // namespace vantorel::cli
