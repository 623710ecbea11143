// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Coordinate texts.
//
// Decimal-minute form, typed and shown: "42:07.173N" (latitude, 10 characters) and
// "076:54.106W" (longitude, 11 characters). Whole-second form, written only:
// "N420710" (latitude, 7 characters) and "W0765406" (longitude, 8 characters).
//
// Texts are UTF-8; positions count characters (code points), so a degree sign typed in
// place of the colon is skipped like the colon.

// Latitude text to radians (64-bit). Degrees are the first 2 characters, minutes the 6
// characters from the 4th, both by the leading-number rule; the last character "S" makes
// it south. Nothing is range-tested. An empty text gives -1000.
double datlattorad(std::string_view inlat, double pi);

// Longitude text to radians (64-bit): as datlattorad with 3 degree characters, minutes
// from the 5th character and "W" for west. An empty text gives -1000.
double datlontorad(std::string_view inlat, double pi);

// The value the two readers give for an empty text.
inline constexpr double kEmptyCoordinate = -1000.0;

// Radians (64-bit) to the decimal-minute text. Empty when the whole degrees after the
// carries do not fit the field (100 or more for a latitude, 1000 or more for a longitude)
// or the angle is not a finite number.
std::optional<std::string> radlattodec(double inlat, double pi);
std::optional<std::string> radlontodec(double inlon, double pi);

// Radians (64-bit) to the whole-second text, with the same failure rule. Seconds that
// round up to 60 carry into the next minute (and degree), so the text is always a real
// position.
std::optional<std::string> radlattosec(double inlat, double pi);
std::optional<std::string> radlontosec(double inlon, double pi);

// A whole-second text as the writers above produce it, read back exactly: whether its
// letter is S (W), and its whole arc-seconds. "N420710" (2 degree digits) and "W0765407"
// (3); nothing else, and no minutes or seconds of 60 or more. Degrees are not range-tested.
struct WholeSecondAngle {
    bool negative = false;
    std::int64_t seconds = 0;  // the magnitude, arc-seconds
};
std::optional<WholeSecondAngle> readWholeSecondLat(std::string_view text);
std::optional<WholeSecondAngle> readWholeSecondLon(std::string_view text);

}  // namespace vantorel
