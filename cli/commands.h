// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/options.h"
#include "export/formats.h"

namespace vantorel::cli {

// The commands, each defined in its own file with its option table (see Command in
// cli/options.h for how a command is added). Each run() takes the words after its name and
// returns the exit status; it throws UsageError when the command line is wrong.
extern const Command kSolveCommand;
extern const Command kExportCommand;
extern const Command kCheckCommand;

// export --batch FILE: every row of the CSV file (standard input for -) a line, written into
// one file in `format`, to `output` or to standard output, whole or not at all.
int exportBatch(const std::string& path, ExportFormat format, const std::string* output);

// The whole interface, for --help: built from every command's usage lines and option table.
std::string helpText();

}  // namespace vantorel::cli
