// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers and sentences of a check's report as every face writes them: the command line's
// text, CSV and JSON, the window's list of crossings and the picture's labels. Standard
// library only.

#include <string>

#include "flight/crossing.h"

namespace vantorel::flight {

// `value` rounded to `decimals` places, written with exactly that many after a full stop, in
// any locale; a value that rounds to zero is written without a minus ("0.0", never "-0.0").
std::string decimalText(double value, int decimals);

// Feet rounded to a whole foot, the thousands grouped with commas: "7,550", "-1,200".
std::string groupedFeet(double feet);

// A crossing in one sentence: "14:05:12.40 UTC, with the direction, course 331, height 2,510 ft
// (inside), 120 ft from the centre toward endpoint 2, 1,530 ft inside the nearer end; fixes
// 14:05:12-14:05:13 (1 s apart)", with "(day +1)" after the time past the log's first midnight.
std::string crossingSentence(const Crossing& crossing);

// "closest approach 1,234 ft north-east of the centre at 14:05:00".
std::string closestApproachText(const ClosestApproach& closest);

}  // namespace vantorel::flight
