// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one table of a line's twelve fields: for each, its text in LineTexts, the window's names
// for its box and its caption, the name a message gives it, and the command line's column.
// The window, the command line, the export and the page's module all read it from here, so a
// field's caption or column is changed in one row.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/field.h"
#include "solver/line_solution.h"

namespace vantorel {

struct FieldRow {
    Field field;
    std::string LineTexts::*text;
    std::string_view name;       // the box's object name in the window, the page's key: "Elat1"
    std::string_view labelName;  // the caption's object name in the window: "Label1"
    // The window's caption; the heading's is the one it has when endpoint 1 is given.
    std::string_view caption;
    std::string_view label;   // the field in a message: "Endpoint 1 latitude"
    std::string_view column;  // the command line's output column; none for the inputs alone
};

// In the order of LineTexts, which is the order of the command line's columns.
inline constexpr std::array<FieldRow, 12> kFieldRows{{
    {Field::Elat1, &LineTexts::Elat1, "Elat1", "Label1", "Endpoint 1 of line Latitude (dd:mm.sssN)",
     "Endpoint 1 latitude", "endpoint1_lat"},
    {Field::Elon1, &LineTexts::Elon1, "Elon1", "Label2", "Endpoint 1 of line Longitude (ddd:mm.sssW)",
     "Endpoint 1 longitude", "endpoint1_lon"},
    {Field::CenterLat, &LineTexts::CenterLat, "CenterLat", "Label5", "Center Latitude", "Center latitude",
     "center_lat"},
    {Field::CenterLon, &LineTexts::CenterLon, "CenterLon", "Label6", "Center Longitude", "Center longitude",
     "center_lon"},
    {Field::Elat2, &LineTexts::Elat2, "Elat2", "Label7", "Endpoint 2 Latitude", "Endpoint 2 latitude", "endpoint2_lat"},
    {Field::Elon2, &LineTexts::Elon2, "Elon2", "Label8", "Endpoint 2 Longitude", "Endpoint 2 longitude",
     "endpoint2_lon"},
    {Field::NSlat1, &LineTexts::NSlat1, "NSlat1", "Label9", "Nearest 'Second' Endpoint 1 Latitude",
     "Nearest second endpoint 1 latitude", "nearest1_lat"},
    {Field::NSlon1, &LineTexts::NSlon1, "NSlon1", "Label10", "Nearest 'Second' Endpoint 1 Longitude",
     "Nearest second endpoint 1 longitude", "nearest1_lon"},
    {Field::NSlat2, &LineTexts::NSlat2, "NSlat2", "Label11", "Nearest 'Second' Endpoint 2 Latitude",
     "Nearest second endpoint 2 latitude", "nearest2_lat"},
    {Field::NSlon2, &LineTexts::NSlon2, "NSlon2", "Label12", "Nearest 'Second' Endpoint 2 Longitude",
     "Nearest second endpoint 2 longitude", "nearest2_lon"},
    {Field::FTdir, &LineTexts::FTdir, "FTdir", "Headlabel", "Heading to other end of line (degrees True)", "Heading",
     ""},
    {Field::Lwidth, &LineTexts::Lwidth, "Lwidth", "Label4", "Line Length (feet)", "Line length", ""},
}};

constexpr const FieldRow& fieldRow(Field field) {
    for (const FieldRow& row : kFieldRows) {
        if (row.field == field) {
            return row;
        }
    }
    return kFieldRows.front();  // not reached: every Field has its row (checked in the tests)
}

// The heading's caption in each mode: toward the other end when endpoint 1 is given (its row's
// caption), toward either end when the centre is.
inline constexpr std::string_view kHeadingFromCenterCaption = "Heading to either end of line (degrees True)";
constexpr std::string_view headingCaption(SolveMode mode) {
    return mode == SolveMode::CenterKnown ? kHeadingFromCenterCaption : fieldRow(Field::FTdir).caption;
}

// A reader's name for a field, e.g. "Endpoint 1 latitude".
constexpr std::string_view fieldLabel(Field field) { return fieldRow(field).label; }

inline const std::string& textOf(const LineTexts& texts, Field field) { return texts.*fieldRow(field).text; }
inline std::string& textOf(LineTexts& texts, Field field) { return texts.*fieldRow(field).text; }

}  // namespace vantorel
