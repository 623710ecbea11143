// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One file that holds a contest's lines, written line by line as they come, in any airspace
// format: the keyword file's 17-line blocks back to back, OpenAir's blocks with a blank line
// between them, one GeoJSON FeatureCollection whose features name their line, a KML Folder
// per line, GPX waypoints then routes, and CUP waypoints whose names and codes are each their
// own. Each block of the keyword file and of OpenAir is byte for byte the file of its line
// alone. Standard library only.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/result.h"
#include "export/airspace_file.h"
#include "export/formats.h"

namespace vantorel {

class ContestFileWriter {
   public:
    // Hands the bytes to `sink` as they are made; what it has been given at the end, in order,
    // is the file. A file of several lines of a picture is refused (see refusesFormat).
    // `documentName` names the whole (KML's Document).
    ContestFileWriter(ExportFormat format, std::string documentName, std::function<void(std::string_view)> sink);
    ~ContestFileWriter();
    ContestFileWriter(const ContestFileWriter&) = delete;
    ContestFileWriter& operator=(const ContestFileWriter&) = delete;

    // Why a format cannot hold several lines, or nothing when it can: a picture draws one line
    // at its true scale, and a contest's lines lie miles apart.
    static Result<void> refusesFormat(ExportFormat format);

    // Adds the next line, named as the options say; refused (and nothing added) with the
    // reason its file alone would be refused for.
    Result<void> add(const LineTexts& fields, const Heights& heights, const ExportOptions& options);

    // Ends the file after the last line, or refuses when it cannot be ended (a writer's fault).
    Result<void> finish();

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
