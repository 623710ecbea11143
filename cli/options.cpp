// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <algorithm>

#include "cli/line_output.h"

namespace vantorel::cli {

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
        if (!word.starts_with("--") || word.size() == 2) {
            throw UsageError("unknown option " + std::string(word));
        }
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(2, equals == std::string_view::npos ? word.npos : equals - 2);
        const auto option =
            std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (option == specs.end()) {
            throw UsageError("unknown option --" + std::string(name));
        }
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
            if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
                throw UsageError("--" + std::string(name) + " needs a value (write --" + std::string(name) +
                                 "=VALUE for a value that is empty or starts with \"-\")");
            }
            value = std::string(args[++i]);
        }
        parsed.values.emplace(std::string(name), std::move(value));
    }
    return parsed;
}

LineInput lineInputFrom(const ParsedOptions& options) {
    LineInput input;
    if (const std::string* mode = options.value("mode")) {
        const std::optional<SolveMode> known = solveModeNamed(*mode);
        if (!known) {
            throw UsageError("--mode: \"" + *mode + "\" is not a mode; write endpoint or center");
        }
        input.mode = *known;
    }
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
    return input;
}

void rejectPositional(const ParsedOptions& options) {
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument \"" + std::string(options.positional.front()) + "\"");
    }
}

}  // namespace vantorel::cli
