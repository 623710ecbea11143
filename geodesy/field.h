// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vantorel {

// The texts of one line, by the window's names for its fields.
enum class Field { Elat1, Elon1, CenterLat, CenterLon, FTdir, Lwidth, Elat2, Elon2, NSlat1, NSlon1, NSlat2, NSlon2 };

// A reader's name for a field, e.g. "Endpoint 1 latitude".
constexpr std::string_view fieldLabel(Field field) {
    switch (field) {
        case Field::Elat1: return "Endpoint 1 latitude";
        case Field::Elon1: return "Endpoint 1 longitude";
        case Field::CenterLat: return "Center latitude";
        case Field::CenterLon: return "Center longitude";
        case Field::FTdir: return "Heading";
        case Field::Lwidth: return "Line length";
        case Field::Elat2: return "Endpoint 2 latitude";
        case Field::Elon2: return "Endpoint 2 longitude";
        case Field::NSlat1: return "Nearest second endpoint 1 latitude";
        case Field::NSlon1: return "Nearest second endpoint 1 longitude";
        case Field::NSlat2: return "Nearest second endpoint 2 latitude";
        case Field::NSlon2: return "Nearest second endpoint 2 longitude";
    }
    return "Field";
}

}  // namespace vantorel
