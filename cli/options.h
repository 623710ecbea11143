// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "solver/line_solution.h"

namespace vantorel::cli {

// The command line is wrong; the message says how. Ends the program with exit status 2.
class UsageError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// One option of a command, as its table lists it: its name, whether it takes a value, and
// its entry in --help, so that the options read and the options described are one list.
struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takesValue = false;
    std::string_view value = {};  // the value's name in the help ("TEXT", "FILE"); empty for a flag
    // What the help says of it: lines joined by "\n", each written from the help's 27th column.
    // An option without it is not listed (another command lists it, or it is --help).
    std::string_view help = {};
    // For an option whose entries come from another table (--format: the table of formats):
    // writes them in place of `help`.
    void (*appendHelp)(std::string& help) = nullptr;
};

// The option as another command's table takes it: read the same, listed in the help by the
// command that lists it first.
constexpr OptionSpec unlisted(OptionSpec option) {
    option.help = {};
    option.appendHelp = nullptr;
    return option;
}

// One command of vantorel-cli: its name, how it runs, and its part of --help.
//
// Adding a command is adding one of these. Its option table (an OptionSpec for every option,
// each with its help) goes beside its code, and run() reads its words with
// parseOptions(args, thatTable); the Command is defined in the command's own file, declared in
// cli/commands.h and listed in kCommands (cli/main.cpp), which runs it by its name and builds
// --help from every command in that order: its usage lines, `before`, its table, `after`.
// The options read and the options described are then one table and cannot drift apart.
struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string_view> args);
    std::string_view usage;   // its lines under "Usage:", each "  vantorel-cli NAME ...\n"
    std::string_view before;  // what the help says before its options ("solve options:\n")
    std::span<const OptionSpec> options;
    std::string_view after;  // what the help says after them
};

// Appends one entry of the help: "  OPTION" and its description from the 27th column (on the
// next line when the option reaches that column), each further line of the description
// (after a "\n") from the same column.
void appendHelpEntry(std::string& help, std::string_view option, std::string_view description);

// Appends the help's entries of `options`, in their order, for those that have one.
void appendHelpEntries(std::string& help, std::span<const OptionSpec> options);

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
    {"mode", true, "endpoint|center",
     "which point --lat and --lon give: endpoint 1 (the default) or the centre\n(centre is taken for center)"},
    {"lat", true, "TEXT", "latitude of that point, e.g. 42:07.173N, 42 07 10.4 N or 42.11955"},
    {"lon", true, "TEXT", "longitude of that point, e.g. 076:54.106W or -76.9017667"},
    {"heading", true, "TEXT", "degrees true, from endpoint 1 toward endpoint 2, e.g. 240 or 240T"},
    {"length", true, "TEXT",
     "feet, end to end, e.g. 3300 or 3300 ft; m, km, NM and mi are converted\n(1 km is 3280.8 ft) and printed as the "
     "feet they were read as"},
};

// A value that was refused (a text, a height, a width, a name...): its message, in the one
// form every refusal has ("Field: "text": what is wrong; what to type."), on standard error
// after the program's name. Returns the exit status 1.
int refuse(const Refusal& refusal);

// The line that the line options name. The four texts are required (UsageError when one is
// missing) and copied unchanged; --mode is "endpoint" (the default) or "center", and any
// other mode is refused.
Result<LineInput> lineInputFrom(const ParsedOptions& options);

// Throws UsageError when any positional word was given.
void rejectPositional(const ParsedOptions& options);

// --jobs N: a whole number of threads from 1 to kMaxJobs, or the cores this process may use
// when it is not given; refused otherwise ("Threads: ...").
constexpr std::size_t kMaxJobs = 1024;
Result<std::size_t> readJobs(const ParsedOptions& options);

}  // namespace vantorel::cli
