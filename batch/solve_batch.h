// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <string_view>

namespace vantorel::batch {

// The header that a batch input must begin with.
inline constexpr std::string_view kBatchHeader = "mode,lat,lon,heading,length";

// Solves every row of a batch CSV from `in` and writes the output CSV to `out`, one row per
// input row in input order, streaming (memory does not grow with the number of rows). A row
// that cannot be solved gets its error column, and its message also goes to `err` under
// `source` with its row and line numbers. A UTF-8 byte order mark before the header is
// skipped. Returns the exit status: 0 all rows solved, 1 a row failed or the output could not
// be written, 2 the header is not kBatchHeader (nothing is then written to `out`).
//
// `jobs` threads solve the rows (1: the calling thread alone); the output and the messages
// are the same bytes in the same order for any number.
int runBatch(std::istream& in, std::string_view source, std::FILE* out, std::FILE* err, std::size_t jobs = 1);

// The number of threads a batch uses when not told: the cores this process may run on.
std::size_t defaultBatchJobs();

}  // namespace vantorel::batch
