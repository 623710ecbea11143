// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of flight logs checked against a line, one CSV row per flight: the bytes that
// `vantorel-cli check --format csv` prints, the window's Save Table As writes and the page
// downloads. Standard library only.

#include <span>
#include <string>

#include "flight/crossing.h"

namespace vantorel::flight {

// The table's columns, in order.
inline constexpr const char* kCheckColumns[] = {"file",      "pilot",     "competition_id", "date",     "time",
                                                "direction", "height_ft", "window",         "along_ft", "end_margin_ft",
                                                "gap_s",     "crossings", "error"};

// The header record, ended by LF.
std::string checkCsvHeader();

// Appends one flight's record: the crossing that counts (empty fields when none), the number
// of crossings, and the error.
void appendCheckCsvRow(std::string& out, const std::string& file, const FlightReport& report);

// The whole table: the header, then one record per flight, in order (`files` and `reports`
// of the same length).
std::string checkCsv(std::span<const std::string> files, std::span<const FlightReport> reports);

}  // namespace vantorel::flight
