// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_messages.h"

#include <initializer_list>

namespace vantorel {

std::string inputsChangedMessage(std::string_view command) {
    // The command is copied into a string because a literal and a string_view cannot be joined
    // with +.
    return "The inputs changed since the last Calculate: press Calculate, then " + std::string(command);
}

std::string copyLineText(const LineTexts& t) {
    std::string text;
    // Takes pointers into t, so no text is copied before it is appended.
    const auto row = [&text](std::string_view label, std::initializer_list<const std::string*> values) {
        text += label;
        for (const std::string* value : values) {
            // The tab comes before each value, so an empty text still takes up its cell.
            text += '\t';
            text += *value;
        }
        text += '\n';
    };
    row("Heading (degrees true)", {&t.FTdir});
    row("Length (feet)", {&t.Lwidth});
    // From here the rows run from end to end of the line, not in the order of LineTexts.
    row("Endpoint 1", {&t.Elat1, &t.Elon1});
    row("Endpoint 1 whole second", {&t.NSlat1, &t.NSlon1});
    row("Center", {&t.CenterLat, &t.CenterLon});
    row("Endpoint 2", {&t.Elat2, &t.Elon2});
    row("Endpoint 2 whole second", {&t.NSlat2, &t.NSlon2});
    return text;
}

}  // namespace vantorel
