// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of an airspace file that Vantorel wrote (the keyword file or OpenAir, one line or
// a contest's): each line's name, its two whole-second points and its heights, as the file
// states them. Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "solver/line_shapes.h"

namespace vantorel::flight {

struct FileLine {
    std::string name;                    // TITLE= or AN, UTF-8
    DegreePoint second1, second2;        // the published points, whole seconds
    std::string second1Lat, second1Lon;  // as the keyword file writes them: "N420710", "W0765407"
    std::string second2Lat, second2Lon;
    std::string centreLat, centreLon;  // the texts the file's comments carry, or empty
    std::string end1Lat, end1Lon, end2Lat, end2Lon;
    std::optional<double> baseFt, topsFt;  // BASE=/TOPS=, AL/AH
};

// Every line of the file's `bytes`, in file order, or why the file holds none that Vantorel
// wrote (a refusal naming the file by `name`).
Result<std::vector<FileLine>> readLineFile(std::string_view bytes, std::string_view name);

// The line named `title`, or the file's only line when no title is given; refused naming the
// lines there are.
Result<FileLine> pickLine(const std::vector<FileLine>& lines, const std::optional<std::string>& title,
                          std::string_view name);

}  // namespace vantorel::flight
