// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <algorithm>
#include <cstdio>

#include "batch/line_output.h"
#include "batch/solve_batch.h"
#include "core/joined.h"

namespace vantorel::cli {

// The lookup takes the view without building a string, because the map compares with std::less<>.
// The pointer leads into the map, so it holds only as long as the ParsedOptions does. A flag that
// was given yields a pointer to an empty text, not nullptr.
const std::string* ParsedOptions::value(std::string_view name) const {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

ParsedOptions parseOptions(std::span<const std::string_view> args, std::span<const OptionSpec> specs) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (word == "-" || !word.starts_with('-')) {
            parsed.positional.push_back(word);
            continue;
        }
        // A single-dash word such as "-x" ends here, and so does a bare "--": there is no marker
        // that ends the options.
        if (!word.starts_with("--") || word.size() == 2) {
            throw UsageError("unknown option " + std::string(word));
        }
        const std::size_t equals = word.find('=');
        // Only the first "=" splits the word, so a value may hold more of them. For "--lat=-42"
        // the "=" is at 5, and 5 - 2 = 3 characters from position 2 give "lat"; without "=" the
        // name runs to the end.
        const std::string_view name = word.substr(2, equals == std::string_view::npos ? word.npos : equals - 2);
        const auto option =
            std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (option == specs.end()) {
            throw UsageError("unknown option --" + std::string(name));
        }
        // Tested before the value is stored, since emplace would silently keep the first value and
        // drop the second.
        if (parsed.has(name)) {
            throw UsageError("--" + std::string(name) + " is given more than once");
        }
        std::string value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                throw UsageError("--" + std::string(name) + " takes no value");
            }
            value = std::string(word.substr(equals + 1));
        } else if (option->takesValue) {
            // The end test comes first, so args[i + 1] is not read past the last word. One dash is
            // let through: "--lon -76.9" takes "-76.9", while "--lon --json" is an error.
            if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
                throw UsageError("--" + std::string(name) + " needs a value (write --" + std::string(name) +
                                 "=VALUE for a value that is empty or starts with \"-\")");
            }
            // Moving i on consumes the value, which the loop would otherwise read again as a word
            // of its own.
            value = std::string(args[++i]);
        }
        parsed.values.emplace(std::string(name), std::move(value));
    }
    return parsed;
}

void appendHelpEntry(std::string& help, std::string_view option, std::string_view description) {
    constexpr std::size_t kTextColumn = 26;
    std::string line = "  " + std::string(option);
    // A line that fills all 26 columns also breaks, as no blank would be left before the text. "
    // --jobs N" is 10 long and gets 16 blanks; after a break the emptied line becomes 26 blanks of
    // indent.
    if (line.size() >= kTextColumn) {
        line += '\n';  // a long option has its text on the next line
        help += line;
        line.clear();
    }
    line.resize(kTextColumn, ' ');
    help += line;
    for (std::size_t start = 0;;) {
        const std::size_t end = description.find('\n', start);
        // For the last piece end is npos, and substr cuts the huge count down to what is left.
        help += description.substr(start, end - start);
        help += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        help.append(kTextColumn, ' ');
        start = end + 1;
    }
}

void appendHelpEntries(std::string& help, std::span<const OptionSpec> options) {
    for (const OptionSpec& option : options) {
        if (option.appendHelp != nullptr) {
            option.appendHelp(help);
        } else if (!option.help.empty()) {
            const std::string name = "--" + std::string(option.name);
            appendHelpEntry(help, option.value.empty() ? name : name + " " + std::string(option.value), option.help);
        }
    }
}

int refuse(const Refusal& refusal) {
    std::fprintf(stderr, "vantorel-cli: %s\n", refusal.message.c_str());
    return 1;
}

Result<LineInput> lineInputFrom(const ParsedOptions& options) {
    LineInput input;
    // A missing option throws, which ends in exit status 2, while a bad mode comes back as a
    // refusal with status 1. An option given as empty ("--lat=") counts as present and is passed
    // on.
    const auto required = [&](std::string_view name, std::string& text) {
        const std::string* value = options.value(name);
        if (value == nullptr) {
            throw UsageError("--" + std::string(name) + " is missing");
        }
        text = *value;
    };
    required("lat", input.lat);
    required("lon", input.lon);
    required("heading", input.heading);
    required("length", input.length);
    if (const std::string* mode = options.value("mode")) {
        const Result<SolveMode> known = batch::modeFromName(*mode);
        if (!known) {
            return known.refusal();
        }
        input.mode = *known;
    }
    return input;
}

void rejectPositional(const ParsedOptions& options) {
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument \"" + std::string(options.positional.front()) + "\"");
    }
}

Result<std::size_t> readJobs(const ParsedOptions& options) {
    const std::string* text = options.value("jobs");
    if (text == nullptr) {
        return batch::defaultBatchJobs();
    }
    std::size_t jobs = 0;
    // Four characters are enough for kMaxJobs, so "0008" is 8 but "00008" is refused; a limit
    // above 9999 needs a longer one here. The loop goes on adding after a bad character, which
    // does no harm: ok stays false and the number is then not used.
    bool ok = !text->empty() && text->size() <= 4;
    for (const char c : *text) {
        ok = ok && c >= '0' && c <= '9';
        jobs = jobs * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!ok || jobs < 1 || jobs > kMaxJobs) {
        return refused(
            joined({"Threads: ", vantorel::quoted(*text), " is not a number of threads; give a whole number from 1 to ",
                    std::to_string(kMaxJobs), "."}));
    }
    return jobs;
}

}  // namespace vantorel::cli
