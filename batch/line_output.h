// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "export/json_writer.h"
#include "solver/line_fields.h"
#include "solver/line_solution.h"

namespace vantorel::batch {

// The mode a command line option or a batch row names, as solveModeNamed reads it
// ("endpoint", "center" or "centre"); any other name is refused: "Mode: "x" is not a mode;
// write endpoint or center.".
Result<SolveMode> modeFromName(std::string_view name);

// The output columns of one line, in their fixed order: the fields with a column in the
// field table (solver/line_fields.h), in its order.
struct Column {
    std::string_view name;
    std::string LineTexts::*text;
};
inline constexpr std::array<Column, 10> kColumns = [] {
    std::array<Column, 10> columns{};
    std::size_t at = 0;
    for (const FieldRow& row : kFieldRows) {
        if (!row.column.empty()) {
            columns.at(at++) = Column{row.column, row.text};
        }
    }
    return columns;
}();
inline constexpr std::string_view kErrorColumn = "error";

// "name: text" lines, one per column and then "error: message" (empty on success).
std::string plainText(const LineTexts& texts, std::string_view error);

// One JSON object: "mode", the columns and "error", every value a string; ends with LF.
std::string jsonText(SolveMode mode, const LineTexts& texts, std::string_view error);

// The batch output's header row and one data row (each ended by LF). The header is made once.
const std::string& csvHeader();
void appendCsvRow(std::string& out, const LineTexts& texts, std::string_view error);
// A data row of a line that has no texts (its row could not be read as a line): the same
// bytes as appendCsvRow with empty texts.
void appendCsvRow(std::string& out, std::string_view error);

}  // namespace vantorel::batch
