// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings of a check of flight logs, read from the texts a person gives them: the command
// line's options, the window's fields and the page's fields all come here, so that each
// setting is read by one rule and refused with one message. Standard library only.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "flight/crossing.h"
#include "solver/line_solution.h"

namespace vantorel::flight {

// Each setting as typed, std::nullopt when it was not given (a face with an empty field gives
// std::nullopt). The texts are taken as they are: "task" and the choice words are compared
// whole; the courses, times and heights are read by the typed-text readers.
struct CheckTexts {
    std::optional<std::string> direction;       // a true course in degrees, or "task"
    std::optional<std::string> kind;            // "finish" (the default) or "start"
    std::optional<std::string> after;           // a finish: "HH:MM:SS" UTC, or "task"
    std::optional<std::string> before;          // a start: the same
    std::optional<std::string> altitude;        // "gnss" (the default) or "pressure"
    std::optional<std::string> fieldElevation;  // with "pressure": feet (or m) above sea level
    std::optional<std::string> judge;           // "published" (the default) or "computed"
    std::optional<std::string> base;            // the minimum finish height, feet MSL
    std::optional<std::string> tops;            // the maximum finish height, feet MSL
};

// Which ends of a solved line are judged: the whole-second ends that the files carry, or the
// ends as computed.
enum class JudgedEnds { Published, Computed };

// The names the choices are given by, the first of each the default.
inline constexpr std::string_view kLineKindNames[] = {"finish", "start"};
inline constexpr std::string_view kAltitudeNames[] = {"gnss", "pressure"};
inline constexpr std::string_view kJudgedEndsNames[] = {"published", "computed"};

std::string_view lineKindName(LineKind kind);
std::string_view altitudeName(AltitudeSource altitude);
std::string_view judgedEndsName(JudgedEnds ends);

// The choices alone, as readCheckSettings reads them (the default when not given), refused
// with the same messages: `Kind: "landing" is not a kind; write finish or start.`
Result<LineKind> readLineKind(const std::optional<std::string>& text);
Result<AltitudeSource> readAltitude(const std::optional<std::string>& text);
Result<JudgedEnds> readJudgedEnds(const std::optional<std::string>& text);

// What a check is asked to do: the settings checkFlight takes, and the ends judged.
struct CheckSetup {
    CheckSettings settings;
    JudgedEnds ends = JudgedEnds::Published;
};

// Every setting read, in the order of CheckTexts, the first wrong one refused as
// `Setting: "text" what is wrong; what to type.` An after with a start, a before with a
// finish and a field elevation without the pressure altitude are refused too.
Result<CheckSetup> readCheckSettings(const CheckTexts& texts);

// The line judged of a successful calculateLine: its whole-second ends or its computed ends.
Result<JudgedLine> judgedLineOf(const LineResult& line, JudgedEnds ends);

// The texts of the ends judged, latitude and longitude with one blank between, as the
// picture names them.
struct JudgedEndTexts {
    std::string end1, end2;
};
JudgedEndTexts judgedEndTexts(const LineTexts& texts, JudgedEnds ends);

// The direction given refused when it tells no side of `line`, lying within
// kMinDirectionAngleDeg of the line's own heading or its reverse; `texts` give its words.
Result<void> directionAcross(const JudgedLine& line, const CheckTexts& texts, const CheckSettings& settings);

}  // namespace vantorel::flight
