// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "batch/batch_reader.h"
#include "export/formats.h"

namespace vantorel::batch {

// The header that an export batch must begin with (any letter case), a column corridor after
// it for OpenAir corridors.
inline constexpr std::string_view kExportHeader = "name,mode,lat,lon,heading,length,base,tops";
inline constexpr std::string_view kExportColumnNames[] = {"name",    "mode",   "lat",  "lon",
                                                          "heading", "length", "base", "tops"};
inline constexpr BatchColumns kExportColumns{
    kExportColumnNames, "corridor",
    "name,mode,lat,lon,heading,length,base,tops, with a column corridor after them for OpenAir corridors"};

// export --batch's rows: every row of the CSV from `in` read and solved as `export` reads and
// solves one line, and the file of all of them (KML's Document named `documentName`) handed to
// `write` as it is made, while every row so far has been written. `begin` runs once the header
// is read and returns 0 to go on, or the status to end with. Every failing row is reported to
// `err` under `source` as "row N (line L): message". The header, a byte order mark and a row's shape are read by the
// batch front (batch/batch_reader.h). Returns 0 when every row was written and the file ended, 1 when a row failed or
// the file could not be ended (what `write` was given is then no file), 2 when the header is wrong.
int writeContestRows(std::istream& in, std::string_view source, ExportFormat format, const std::string& documentName,
                     const std::function<int()>& begin, const std::function<void(std::string_view)>& write,
                     std::FILE* err);

}  // namespace vantorel::batch
