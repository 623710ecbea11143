// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where on earth a point lies, from Natural Earth's 1:110 million outline of the countries
// (third_party/world-atlas): the outline for the picture's locator, and the country or the
// sea that holds a point, in words, with the data's own names. Standard library only.

#include <string>
#include <string_view>
#include <vector>

#include "solver/line_solution.h"

namespace vantorel::picture {

// Degrees, east and north positive.
struct LonLat {
    double lon = 0.0;
    double lat = 0.0;
};

// A country of the outline: its name as the data gives it and its rings (a ring inside
// another is a hole in it), each closed (its last point its first).
struct OutlineCountry {
    std::string_view name;
    std::vector<std::vector<LonLat>> rings;
};

// The outline's countries, decoded once.
const std::vector<OutlineCountry>& worldCountries();

// How close to a coast or a border the outline cannot tell the sides apart: against Natural
// Earth's four times finer outline (1:50m), three in four of its points lie within 23 km of
// this one and nine in ten within 66 km.
inline constexpr double kOutlineResolutionKm = 50.0;

// Where a point lies, in words: "in Kyrgyzstan", "in the United States of America" or "at
// sea" when the outline holds it farther than kOutlineResolutionKm from any coast or border;
// otherwise "near the coast of Australia", "near the border of Kazakhstan and Kyrgyzstan" or
// "near Canada, the United States of America and the sea", naming each country whose coast or
// border is that close, in the order of their names.
std::string placeWords(const LonLat& point);

// "The centre lies in Kyrgyzstan.": the sentence for a solved line's centre.
std::string centrePlaceSentence(const LineResult& line);

}  // namespace vantorel::picture
