// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace vantorel {

// The reader of what a person types into a field: a position, a heading, a length or a
// height. Each text is either read as the person meant it and given back in the window's
// plain form, or refused with the reason. A text already in the plain form is given back
// unchanged, byte for byte, so the numbers computed from it are the same as ever.
//
// Plain forms:
//   latitude   dd:mm.mmmH  (H is N or S), 0 to 90 degrees          "42:07.173N"
//   longitude  ddd:mm.mmmH (H is E or W), 0 to 180 degrees         "076:54.106W"
//   heading    a number of degrees true                            "240", "-60"
//   length     a positive number of feet                           "3300"
//   height     a number of feet above mean sea level               "1500", "-200"
// where a number is an optional "-", digits, and optionally "." and more digits.
//
// Texts are UTF-8. The typographic forms of the marks, blanks and signs are read as what they
// stand for, from one table (typed_chars.cpp): ° and º are degree signs, ′ and ’ are ', ″ and ”
// are ", the minus sign and the dashes are -, no-break and thin spaces are blanks. Each reader
// gives the text in its plain form, or the refusal: what is wrong, quoting the text as typed,
// and the expected form with an example; the caller puts the field's name in front of it.

// A latitude in any of the usual notations: degrees and decimal minutes ("42:07.173N",
// "42 07.173 N", "N42°07.173'", "42-07.173N", and with no separator "4207.173N"), degrees,
// minutes and seconds ("42 07 10.4 N", "42°07'10.4\"N", "42d07m10.4sN", "42 deg 07 min
// 10.4 sec"), decimal degrees ("42.11955", "-33.8333"); the hemisphere as a letter or a word
// before or after (either case: "s", "North") or a sign ("-" is south), north when neither
// is given. Given back to the thousandth of a minute.
Result<std::string> readLatitudeText(std::string_view typed);

// A longitude in the same notations, with E and W ("-" is west, east when neither is given).
Result<std::string> readLongitudeText(std::string_view typed);

// A heading in degrees true: a number, optionally followed by "T", "°", "°T", "true" or
// "deg"/"degrees". A magnetic heading ("240M", "240 mag") is refused.
Result<std::string> readHeadingText(std::string_view typed);

// A length in feet: a positive number, optionally followed by "ft", "feet" or "'". A length
// in metres, kilometres, nautical miles or statute miles ("1 km", "0.54 NM") is given back as
// the feet it is, worked out exactly in decimal at 3280.8 ft per km, 1.852 km per nautical
// mile and 5280 ft per mile ("1 km" gives "3280.8"). Digit grouping ("3,300", "3 300") and
// yards are refused.
Result<std::string> readLengthText(std::string_view typed);

// A width in feet, such as a corridor's: read as a length is, refused with a width's words.
Result<std::string> readWidthText(std::string_view typed);

// A height in feet above mean sea level: a number, optionally followed by "ft", "feet" or
// "'", and "MSL" or "AMSL"; in the other units of a length it is converted as a length is.
// Heights above ground (AGL), flight levels, digit grouping and yards are refused. The empty text is refused too; the
// caller decides whether that means "ask again".
Result<std::string> readHeightText(std::string_view typed);

}  // namespace vantorel
