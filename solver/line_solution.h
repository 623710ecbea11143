// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/field.h"
#include "core/result.h"
#include "geodesy/line_state.h"

namespace vantorel {

// Which point of the line the user gives: endpoint 1 or the centre.
enum class SolveMode { EndpointKnown, CenterKnown };

// The name of a mode on the command line, in a batch row and in the page: "endpoint" or
// "center"; "centre" is read as "center" too.
std::string_view solveModeName(SolveMode mode);
std::optional<SolveMode> solveModeNamed(std::string_view name);

// Endpoint 1, the centre and endpoint 2 of one solved line, radians, 64-bit.
struct LineSolution {
    GeoPoint Endpoint1;
    GeoPoint Center;  // always the value of the centre's decimal-minute texts
    GeoPoint Endpoint2;
};

// What the user typed for one Calculate.
struct LineInput {
    SolveMode mode = SolveMode::EndpointKnown;
    std::string lat;      // latitude text of the given point (endpoint 1 or centre)
    std::string lon;      // longitude text of the given point
    std::string heading;  // degrees true, from endpoint 1 toward endpoint 2
    std::string length;   // feet, end to end
};

// The texts of a line as the window shows them after a Calculate: the ten coordinate texts
// and the heading and length. The inputs (the given point's two texts, FTdir, Lwidth) are
// in their plain form: the typed text itself when it was plain, else the plain text it was
// read as. When an input is refused, every input stays as typed.
struct LineTexts {
    std::string Elat1, Elon1;
    std::string CenterLat, CenterLon;
    std::string Elat2, Elon2;
    std::string NSlat1, NSlon1;
    std::string NSlat2, NSlon2;
    std::string FTdir;   // heading, degrees true
    std::string Lwidth;  // length, feet
};

// One Calculate's outcome: the texts, and the line or why it could not be made (the refusal's
// field is the field at fault, its message names that field and the problem).
struct LineResult {
    LineTexts texts;  // when refused: the given point's texts and whatever was computed before it, the rest empty
    Result<LineSolution> line = LineSolution{};

    [[nodiscard]] bool ok() const { return line.ok(); }
    [[nodiscard]] const LineSolution& solution() const { return line.value(); }
    [[nodiscard]] const Refusal& refusal() const { return line.refusal(); }
    // The field at fault of a refused line.
    [[nodiscard]] Field fieldAtFault() const { return *line.refusal().field; }
};

// One Calculate: the typed inputs read (or refused), the line solution, then the
// whole-second endpoints. `state` is the channel between the steps (its Pi must be set);
// nothing that an earlier call left in it is read. Inputs that cannot make a line give an
// error instead of made-up points. Computed longitudes are written within -180 to 180
// degrees, so a line across the 180th meridian goes from E179... to W179....
LineResult calculateLine(const LineInput& input, LineState& state);

}  // namespace vantorel
