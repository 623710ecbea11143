// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vantorel {

// The texts of one line, by the window's names for its fields.
// Their captions, labels and columns are in solver/line_fields.h.
enum class Field { Elat1, Elon1, CenterLat, CenterLon, FTdir, Lwidth, Elat2, Elon2, NSlat1, NSlon1, NSlat2, NSlon2 };

// The answers an export asks beside the fields, and the settings of a flight-log check.
enum class Answer {
    MinimumHeight,
    MaximumHeight,
    CorridorWidth,
    LineName,
    Direction,
    Kind,
    After,
    Before,
    Altitude,
    FieldElevation,
    LineJudged
};

// The label that begins a refusal of an answer ("Minimum finish height: ...").
constexpr std::string_view answerLabel(Answer answer) {
    switch (answer) {
        case Answer::MinimumHeight: return "Minimum finish height";
        case Answer::MaximumHeight: return "Maximum finish height";
        case Answer::CorridorWidth: return "Corridor width";
        case Answer::LineName: return "Name of the line";
        case Answer::Direction: return "Direction";
        case Answer::Kind: return "Kind";
        case Answer::After: return "After";
        case Answer::Before: return "Before";
        case Answer::Altitude: return "Altitude";
        case Answer::FieldElevation: return "Field elevation";
        case Answer::LineJudged: return "Line judged";
    }
    return "";
}

}  // namespace vantorel
