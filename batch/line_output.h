// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geodesy/result.h"
#include "solver/line_solution.h"

namespace vantorel::batch {

// The name of a mode on the command line and in a batch row: "endpoint" or "center" (or
// "centre"); any other name is refused: "Mode: "x" is not a mode; write endpoint or center.".
std::string_view modeName(SolveMode mode);
Result<SolveMode> modeFromName(std::string_view name);

// The output columns of one line, in their fixed order, each with the window field it shows.
struct Column {
    std::string_view name;
    std::string LineTexts::*text;
};
inline constexpr std::array<Column, 10> kColumns{{
    {"endpoint1_lat", &LineTexts::Elat1},
    {"endpoint1_lon", &LineTexts::Elon1},
    {"center_lat", &LineTexts::CenterLat},
    {"center_lon", &LineTexts::CenterLon},
    {"endpoint2_lat", &LineTexts::Elat2},
    {"endpoint2_lon", &LineTexts::Elon2},
    {"nearest1_lat", &LineTexts::NSlat1},
    {"nearest1_lon", &LineTexts::NSlon1},
    {"nearest2_lat", &LineTexts::NSlat2},
    {"nearest2_lon", &LineTexts::NSlon2},
}};
inline constexpr std::string_view kErrorColumn = "error";

// "name: text" lines, one per column and then "error: message" (empty on success).
std::string plainText(const LineTexts& texts, std::string_view error);

// One JSON object: "mode", the columns and "error", every value a string; ends with LF.
std::string jsonText(SolveMode mode, const LineTexts& texts, std::string_view error);

// Appends `text` as a JSON string in quotes. Quotes, backslashes and control characters are
// escaped; valid UTF-8 is copied as it is and each byte that is not part of a valid UTF-8
// sequence becomes U+FFFD, so the output is always valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

// The batch output's header row and one data row (each ended by LF). The header is made once.
const std::string& csvHeader();
void appendCsvRow(std::string& out, const LineTexts& texts, std::string_view error);
// A data row of a line that has no texts (its row could not be read as a line): the same
// bytes as appendCsvRow with empty texts.
void appendCsvRow(std::string& out, std::string_view error);

}  // namespace vantorel::batch
