// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "export/formats.h"

namespace vantorel::cli {

// One subcommand: takes the words after its name, returns the exit status. Throws
// UsageError when the command line is wrong.
using Command = int (*)(std::span<const std::string_view> args);

int runSolve(std::span<const std::string_view> args);
int runExport(std::span<const std::string_view> args);
int runCheck(std::span<const std::string_view> args);

// check's part of --help: its usage and its options.
std::string checkHelpText();

// export --batch FILE: every row of the CSV file (standard input for -) a line, written into
// one file in `format`, to `output` or to standard output, whole or not at all.
int exportBatch(const std::string& path, ExportFormat format, const std::string* output);

// The whole interface, for --help.
std::string helpText();

}  // namespace vantorel::cli
